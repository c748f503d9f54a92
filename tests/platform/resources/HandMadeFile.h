#pragma once
// A small resource file laid out by hand, field by field: 'STR ' 128 named
// "Hi" holding the string "Hi", 'STR ' 129 holding the empty string and
// 'TEXT' 1000 holding "abc", added in the order 128, 1000, 129.

#include <string>
#include <vector>

#include "toolbox/Types.h"

inline std::vector<UInt8> HandMadeResourceFile() {
  std::vector<UInt8> file = {
      0x00, 0x00, 0x01, 0x00,  // data at 256
      0x00, 0x00, 0x01, 0x13,  // map at 275
      0x00, 0x00, 0x00, 0x13,  // 19 bytes of data
      0x00, 0x00, 0x00, 0x55,  // 85 bytes of map
  };
  file.resize(256, 0);
  const std::vector<UInt8> dataAndMap = {
      // data: 'STR ' 128, 'STR ' 129, 'TEXT' 1000 (map order)
      0, 0, 0, 3, 2, 'H', 'i',  //
      0, 0, 0, 1, 0,            //
      0, 0, 0, 3, 'a', 'b', 'c',
      // map: copy of the header
      0, 0, 1, 0, 0, 0, 1, 0x13, 0, 0, 0, 0x13, 0, 0, 0, 0x55, 0, 0, 0, 0,  // next map
      0, 0,                                                                 // file reference number
      0, 0,                                                                 // attributes
      0, 28,                                                                // type list at 28
      0, 82,                                                                // name list at 82
      // type list: two types
      0, 1,                             //
      'S', 'T', 'R', ' ', 0, 1, 0, 18,  // two resources, references at 18
      'T', 'E', 'X', 'T', 0, 0, 0, 42,  // one resource, references at 42
      // references: id, name offset, attributes, data offset, handle
      0x00, 0x80, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,  //
      0x00, 0x81, 0xFF, 0xFF, 0, 0, 0, 7, 0, 0, 0, 0,  //
      0x03, 0xE8, 0xFF, 0xFF, 0, 0, 0, 12, 0, 0, 0, 0,
      // name list
      2, 'H', 'i'};
  file.insert(file.end(), dataAndMap.begin(), dataAndMap.end());
  return file;
}
