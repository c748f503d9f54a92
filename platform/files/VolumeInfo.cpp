// What the toolbox tells of a volume: PBHGetVInfoSync.

#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>

#include "files/Catalog.h"
#include "files/Volumes.h"
#include "toolbox/Files.h"
#include "toolbox/Text.h"

using namespace files;

namespace {

constexpr size_t kVolumeNameLength = 27;  // what a Str27 holds
constexpr UInt16 kHFSPlusSignature = 0x482B;
constexpr SInt16 kVolumeLockedBit = 0x0080;
constexpr SInt16 kSoftwareLockedBit = SInt16(0x8000);

const Volume* FindVolume(const HVolumeParam& pb) {
  // A positive index selects the n-th mounted volume, counting from 1. A negative index looks up
  // the name in ioNamePtr up to its first colon, so "Data:Folder:" looks up "Data". Otherwise the
  // reference number is used, with 0 meaning the volume of the current directory.
  if (pb.ioVolIndex > 0) return NthMountedVolume(size_t(pb.ioVolIndex));
  if (pb.ioVolIndex < 0 && pb.ioNamePtr && pb.ioNamePtr[0] > 0) {
    std::string_view name = PascalView(pb.ioNamePtr);
    if (name.back() == ':') name.remove_suffix(1);
    return VolumeNamed(name.substr(0, name.find(':')));
  }
  if (pb.ioVRefNum == 0) return &VolumeForPath(TidyPath("."));
  return VolumeForRefNum(pb.ioVRefNum);
}

// Blocks of a size that lets the volume's whole count fit in 16 bits.
UInt32 BlockSizeFor(UInt64 totalBytes, UInt64 fragmentSize) {
  // Doubles from the fragment size (at least 512) until the block count fits in 0xFFFF. For
  // example, 100,000,000,000 bytes with 4096-byte fragments doubles to 2,097,152-byte blocks,
  // which gives 47683 blocks. The 0x80000000 cap keeps the size within UInt32.
  UInt64 size = std::max<UInt64>(fragmentSize, 512);
  while (totalBytes / size > 0xFFFF && size < 0x80000000u) size *= 2;
  return static_cast<UInt32>(size);
}

}  // namespace

OSErr PBHGetVInfoSync(HParmBlkPtr paramBlock) {
  if (!paramBlock) return paramErr;
  HVolumeParam& pb = paramBlock->volumeParam;
  const Volume* volume = FindVolume(pb);
  if (!volume) return pb.ioResult = nsvErr;

  struct statvfs info {};
  // When statvfs fails, this is not an error: sizes are reported as zero, with 512-byte blocks.
  bool known = statvfs(volume->mountPoint.c_str(), &info) == 0;
  UInt64 fragment = known ? info.f_frsize : 512;
  UInt64 total = known ? UInt64(info.f_blocks) * fragment : 0;
  UInt64 available = known ? UInt64(info.f_bavail) * fragment : 0;
  UInt32 blockSize = BlockSizeFor(total, fragment);

  pb.ioVRefNum = volume->vRefNum;
  if (pb.ioNamePtr) {
    // The name is cut to 27 bytes to fit a Str27, although volume names can be up to 63 bytes.
    size_t length = std::min(volume->macName.size(), kVolumeNameLength);
    pb.ioNamePtr[0] = static_cast<unsigned char>(length);
    std::memcpy(pb.ioNamePtr + 1, volume->macName.data(), length);
  }
  pb.ioVCrDate = 0;
  pb.ioVLsMod = 0;
  // A read-only mount is reported as locked in both bits.
  pb.ioVAtrb = known && (info.f_flag & ST_RDONLY) ? (kVolumeLockedBit | kSoftwareLockedBit) : 0;
  pb.ioVNmFls = 0;
  pb.ioVBitMap = 0;
  pb.ioAllocPtr = 0;
  // The count is clamped to 16 bits. BlockSizeFor keeps it below that except when its size cap is
  // reached.
  pb.ioVNmAlBlks = static_cast<UInt16>(std::min<UInt64>(total / blockSize, 0xFFFF));
  pb.ioVAlBlkSiz = blockSize;
  pb.ioVClpSiz = blockSize;
  pb.ioAlBlSt = 0;
  pb.ioVNxtCNID = 0;
  pb.ioVFrBlk = static_cast<UInt16>(std::min<UInt64>(available / blockSize, 0xFFFF));
  pb.ioVSigWord = kHFSPlusSignature;
  pb.ioVDrvInfo = 0;
  pb.ioVDRefNum = volume->vRefNum;
  pb.ioVFSID = 0;
  pb.ioVBkUp = 0;
  pb.ioVSeqNum = 0;
  pb.ioVWrCnt = 0;
  pb.ioVFilCnt = 0;
  pb.ioVDirCnt = 0;
  std::fill(std::begin(pb.ioVFndrInfo), std::end(pb.ioVFndrInfo), 0);
  // The status goes both into ioResult and into the return value, as in the nsvErr case.
  return pb.ioResult = noErr;
}
