#pragma once
// The scanner under the text search routines: the first position where a
// pattern lies whole inside a text, exactly or with a-z folded onto A-Z.
//
// The pattern given to a case-free scan must already be folded (see
// FoldASCIILetter); text bytes are folded as they are compared. The kernels
// give identical results and differ only in speed: kScanBest picks the
// widest the processor offers (AVX2, else SSE2); kScanPlain is a byte loop.

#include <cstddef>

#include "toolbox/Types.h"

enum class ScanKernel { kBest, kPlain, kSSE2, kAVX2 };

inline constexpr std::size_t kScanNoMatch = static_cast<std::size_t>(-1);

// a-z lowered by 0x20 onto A-Z; every other byte unchanged.
constexpr UInt8 FoldASCIILetter(UInt8 byte) {
  return byte >= 0x61 && byte <= 0x7A ? static_cast<UInt8>(byte - 0x20) : byte;
}

// Whether `kernel` can run on this processor (kBest and kPlain always can).
bool ScanKernelAvailable(ScanKernel kernel);

// The offset in text[0, textSize) of the first match of pattern[0,
// patternSize), or kScanNoMatch; a pattern of size 0 never matches. An
// unavailable kernel falls back to kBest.
std::size_t ScanForPattern(const UInt8* text, std::size_t textSize, const UInt8* pattern,
                           std::size_t patternSize, bool exact,
                           ScanKernel kernel = ScanKernel::kBest);
