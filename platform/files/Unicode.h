#pragma once
// UTF-8 <-> UTF-16 conversion for names and strings, by the C library's
// iconv. Shared by the file system and Core Foundation.

#include <string>
#include <string_view>

namespace files {

// False (out unspecified) when the input is not valid UTF-8: bad sequences,
// overlong forms, surrogates, or a sequence cut short.
bool UTF8ToUTF16(std::string_view utf8, std::u16string& utf16);

// False (out unspecified) when the input holds an unpaired surrogate.
bool UTF16ToUTF8(std::u16string_view utf16, std::string& utf8);

}  // namespace files
