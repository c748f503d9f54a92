#include "SupportLib/TextScan.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SLIB_SCAN_X86 1
#endif

namespace {

// The pattern prepared for one scan. A text byte t agrees with pattern byte
// p when (t | orMask) == want: for a letter A-Z in a case-free scan orMask is
// 0x20 and want the lower-case letter, so both cases agree; for every other
// byte orMask is 0 and only the byte itself agrees (a folded pattern holds no
// a-z, so no other text byte can fold onto it).
struct Needle {
  const UInt8* bytes;
  std::size_t size;
  bool exact;
  UInt8 firstOr, firstWant, lastOr, lastWant;
};

void ByteTest(UInt8 patternByte, bool exact, UInt8& orMask, UInt8& want) {
  bool letter = !exact && patternByte >= 0x41 && patternByte <= 0x5A;
  orMask = letter ? 0x20 : 0;
  want = static_cast<UInt8>(patternByte | orMask);
}

Needle Prepare(const UInt8* pattern, std::size_t size, bool exact) {
  Needle n{pattern, size, exact, 0, 0, 0, 0};
  ByteTest(pattern[0], exact, n.firstOr, n.firstWant);
  ByteTest(pattern[size - 1], exact, n.lastOr, n.lastWant);
  return n;
}

// Whether the bytes between the first and the last agree; the first and
// last have been checked by the caller.
inline bool InnerBytesAgree(const UInt8* candidate, const Needle& n) {
  if (n.size < 3) return true;
  if (n.exact) return std::memcmp(candidate + 1, n.bytes + 1, n.size - 2) == 0;
  for (std::size_t k = 1; k + 1 < n.size; ++k)
    if (FoldASCIILetter(candidate[k]) != n.bytes[k]) return false;
  return true;
}

inline bool AgreesAt(const UInt8* candidate, const Needle& n) {
  return (candidate[0] | n.firstOr) == n.firstWant &&
         (candidate[n.size - 1] | n.lastOr) == n.lastWant && InnerBytesAgree(candidate, n);
}

// Candidates from position `from` on, one at a time.
std::size_t PlainFrom(const UInt8* text, std::size_t textSize, std::size_t from, const Needle& n) {
  for (std::size_t i = from; i + n.size <= textSize; ++i)
    if (AgreesAt(text + i, n)) return i;
  return kScanNoMatch;
}

// Checks the candidates a vector step marked: bit b of `mask` is position
// base + b.
template <typename Mask>
inline std::size_t FirstConfirmed(const UInt8* text, std::size_t base, Mask mask, const Needle& n) {
  while (mask) {
    unsigned bit = static_cast<unsigned>(__builtin_ctzll(static_cast<unsigned long long>(mask)));
    if (InnerBytesAgree(text + base + bit, n)) return base + bit;
    mask &= mask - 1;
  }
  return kScanNoMatch;
}

#ifdef SLIB_SCAN_X86

// 16 positions per step: the first and last pattern bytes are compared with
// two unaligned loads m-1 bytes apart; only positions where both agree are
// checked in full.
__attribute__((target("sse2"))) std::size_t ScanSSE2(const UInt8* text, std::size_t textSize,
                                                     const Needle& n) {
  const __m128i firstOr = _mm_set1_epi8(static_cast<char>(n.firstOr));
  const __m128i firstWant = _mm_set1_epi8(static_cast<char>(n.firstWant));
  const __m128i lastOr = _mm_set1_epi8(static_cast<char>(n.lastOr));
  const __m128i lastWant = _mm_set1_epi8(static_cast<char>(n.lastWant));
  const std::size_t lastAt = n.size - 1;
  std::size_t i = 0;
  for (; i + 16 + lastAt <= textSize; i += 16) {
    __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + lastAt));
    __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(head, firstOr), firstWant),
                                 _mm_cmpeq_epi8(_mm_or_si128(tail, lastOr), lastWant));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both));
    if (mask) {
      std::size_t found = FirstConfirmed(text, i, mask, n);
      if (found != kScanNoMatch) return found;
    }
  }
  return PlainFrom(text, textSize, i, n);
}

struct Wide {
  __m256i firstOr, firstWant, lastOr, lastWant;
};

// Marks the positions at..at+31 whose first and last bytes agree.
__attribute__((target("avx2"))) inline __m256i Candidates(const UInt8* text, std::size_t at,
                                                          std::size_t lastAt, const Wide& w) {
  __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
  __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at + lastAt));
  return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(head, w.firstOr), w.firstWant),
                          _mm256_cmpeq_epi8(_mm256_or_si256(tail, w.lastOr), w.lastWant));
}

// The same with 32-byte vectors, two per step, so that a step without
// candidates costs one test.
__attribute__((target("avx2"))) std::size_t ScanAVX2(const UInt8* text, std::size_t textSize,
                                                     const Needle& n) {
  const Wide w{_mm256_set1_epi8(static_cast<char>(n.firstOr)),
               _mm256_set1_epi8(static_cast<char>(n.firstWant)),
               _mm256_set1_epi8(static_cast<char>(n.lastOr)),
               _mm256_set1_epi8(static_cast<char>(n.lastWant))};
  const std::size_t lastAt = n.size - 1;
  std::size_t i = 0;
  for (; i + 64 + lastAt <= textSize; i += 64) {
    __m256i low = Candidates(text, i, lastAt, w);
    __m256i high = Candidates(text, i + 32, lastAt, w);
    __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any)) continue;
    unsigned long long mask =
        static_cast<UInt32>(_mm256_movemask_epi8(low)) |
        (static_cast<unsigned long long>(static_cast<UInt32>(_mm256_movemask_epi8(high))) << 32);
    std::size_t found = FirstConfirmed(text, i, mask, n);
    if (found != kScanNoMatch) return found;
  }
  for (; i + 32 + lastAt <= textSize; i += 32) {
    unsigned mask = static_cast<UInt32>(_mm256_movemask_epi8(Candidates(text, i, lastAt, w)));
    std::size_t found = FirstConfirmed(text, i, mask, n);
    if (found != kScanNoMatch) return found;
  }
  return PlainFrom(text, textSize, i, n);
}

bool HasAVX2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

// Decided once, before main: whether the processor offers AVX2.
#ifdef SLIB_SCAN_X86
const bool pHasAVX2 = HasAVX2();
#else
const bool pHasAVX2 = false;
#endif

}  // namespace

bool ScanKernelAvailable(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::kBest:
    case ScanKernel::kPlain:
      return true;
#ifdef SLIB_SCAN_X86
    case ScanKernel::kSSE2:
      return true;
#else
    case ScanKernel::kSSE2:
      return false;
#endif
    case ScanKernel::kAVX2:
      return pHasAVX2;
  }
  return false;
}

std::size_t ScanForPattern(const UInt8* text, std::size_t textSize, const UInt8* pattern,
                           std::size_t patternSize, bool exact, ScanKernel kernel) {
  if (patternSize == 0 || patternSize > textSize) return kScanNoMatch;
  Needle n = Prepare(pattern, patternSize, exact);
  if (!ScanKernelAvailable(kernel)) kernel = ScanKernel::kBest;
  if (kernel == ScanKernel::kBest) {
    // A one-byte exact pattern is what memchr is made for.
    if (exact && patternSize == 1) {
      const void* hit = std::memchr(text, pattern[0], textSize);
      return hit ? static_cast<std::size_t>(static_cast<const UInt8*>(hit) - text) : kScanNoMatch;
    }
#ifdef SLIB_SCAN_X86
    kernel = pHasAVX2 ? ScanKernel::kAVX2 : ScanKernel::kSSE2;
#else
    kernel = ScanKernel::kPlain;
#endif
  }
  switch (kernel) {
#ifdef SLIB_SCAN_X86
    case ScanKernel::kAVX2:
      return ScanAVX2(text, textSize, n);
    case ScanKernel::kSSE2:
      return ScanSSE2(text, textSize, n);
#endif
    default:
      return PlainFrom(text, textSize, 0, n);
  }
}
