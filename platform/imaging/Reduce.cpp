#include "imaging/Reduce.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QB_REDUCE_X86 1
#endif

namespace imaging {

ReductionFilter MakeReductionFilter(double scaleX, double scaleY) {
  const bool reduceX = scaleX > 1.0, reduceY = scaleY > 1.0;
  ReductionFilter filter;
  filter.params.reset(pixman_filter_create_separable_convolution(
      &filter.count, pixman_double_to_fixed(std::max(scaleX, 1.0)),
      pixman_double_to_fixed(std::max(scaleY, 1.0)),
      reduceX ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR,
      reduceY ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR,
      reduceX ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE,
      reduceY ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE, /*subsample_bits_x=*/4,
      /*subsample_bits_y=*/4));
  return filter;
}

namespace {

// Where one axis of the destination takes its samples: for each
// destination column (or row), the first source index of its kernel window
// and the subsample phase whose weights apply.
struct AxisPlan {
  std::vector<SInt32> start;
  std::vector<UInt8> phase;
};

// The destination indices origin .. origin + count - 1, as pixman walks
// them: the pixel centre through the scale (the product's fraction rounded
// the way pixman's transform rounds it), stepped by the scale, snapped to
// the middle of its phase. False when a position would leave the range in
// which pixman composites at all (it checks the composite's extents, one
// pixel wider, for 16-bit coordinates and 16.16 positions); those cases are
// left to pixman.
bool PlanAxis(pixman_fixed_t scale, SInt32 origin, SInt32 count, int taps, int phaseBits,
              AxisPlan& plan) {
  const SInt64 first = SInt64(origin) - 1, last = SInt64(origin) + count + 1;
  if (first < INT16_MIN || last > INT16_MAX) return false;
  // A margin of many pixels around every position the walk or the kernel
  // reaches keeps clear of the edge of pixman's own check.
  const SInt64 margin = SInt64(taps + 64) << 16;
  if (std::min(first * scale, last * scale) - margin < INT32_MIN ||
      std::max(first * scale, last * scale) + margin > INT32_MAX)
    return false;

  const int shift = 16 - phaseBits;
  const SInt64 offset = ((SInt64(taps) << 16) - pixman_fixed_1) >> 1;
  plan.start.resize(size_t(count));
  plan.phase.resize(size_t(count));
  // The centre origin + 1/2 times the scale: the whole part exactly, half
  // the scale rounded to nearest.
  SInt64 position = SInt64(scale) * origin + ((SInt64(scale) + 1) >> 1);
  for (SInt32 i = 0; i < count; ++i, position += scale) {
    const SInt64 snapped = ((position >> shift) << shift) + ((SInt64(1) << shift) >> 1);
    plan.phase[size_t(i)] = UInt8((snapped & 0xFFFF) >> shift);
    plan.start[size_t(i)] = SInt32((snapped - pixman_fixed_e - offset) >> 16);
  }
  return true;
}

// The phases an axis plan uses, each given a dense index; the others -1.
struct PhaseIndex {
  std::vector<int> indexOf;
  int used = 0;
};

PhaseIndex IndexPhases(const AxisPlan& plan, int phaseCount) {
  PhaseIndex index{std::vector<int>(size_t(phaseCount), -1), 0};
  for (UInt8 phase : plan.phase)
    if (index.indexOf[phase] < 0) index.indexOf[phase] = index.used++;
  return index;
}

// The layout of a kernel's window as the kernels read it. Source pixels
// are read in groups: four neighbours of one row, or two where the kernel
// is at most two wide. Group g holds window row g / groupsPerRow from
// column (g % groupsPerRow) * group; the weight of its pixel t is slot
// g * group + t. A vector kernel takes four slots (a "piece") at a time,
// kPieceStep pieces a step, so the groups are padded with zero-weight ones
// to whole steps.
constexpr int kPieceStep = 2;

struct WindowLayout {
  int group = 4;
  int groupsPerRow = 0;
  int groupCount = 0;  // rows * groupsPerRow, padded
  int pieceCount = 0;  // groupCount * group / 4, a multiple of kPieceStep
  int blockSize = 0;   // pieceCount * 4 weights

  WindowLayout(int width, int height) {
    group = width <= 2 ? 2 : 4;
    groupsPerRow = (width + group - 1) / group;
    const int slots = groupsPerRow * height * group;
    pieceCount = (slots + 4 * kPieceStep - 1) / (4 * kPieceStep) * kPieceStep;
    blockSize = pieceCount * 4;
    groupCount = blockSize / group;
  }
  // The pixels a group reads: a row of the window's groups.
  int ReadWidth() const { return groupsPerRow * group; }
};

// The 2-D weights of every pair of used phases, one block of
// layout.blockSize per pair, x-phase major: slot (r, c) of a block holds
// round(fx[c] * fy[r] / 65536) as pixman takes it; the padding holds 0.
struct WeightTable {
  std::vector<SInt32> weights;
  // For the vector kernels' 16-bit multiplies: the weights themselves when
  // all are below 2^15, else halves (weight >> 1) and odd (weight & 1);
  // empty when a weight is 2^16 or more.
  std::vector<SInt16> halves, odd;
  bool anyNegative = false;
};

WeightTable MakeWeights(const WindowLayout& layout, const pixman_fixed_t* xWeights, int width,
                        const PhaseIndex& xPhases, const pixman_fixed_t* yWeights, int height,
                        const PhaseIndex& yPhases) {
  WeightTable table;
  table.weights.assign(size_t(layout.blockSize) * size_t(xPhases.used) * size_t(yPhases.used), 0);
  SInt32 largest = 0;
  for (size_t px = 0; px < xPhases.indexOf.size(); ++px) {
    if (xPhases.indexOf[px] < 0) continue;
    for (size_t py = 0; py < yPhases.indexOf.size(); ++py) {
      if (yPhases.indexOf[py] < 0) continue;
      SInt32* block = table.weights.data() +
                      size_t(layout.blockSize) *
                          size_t(xPhases.indexOf[px] * yPhases.used + yPhases.indexOf[py]);
      for (int r = 0; r < height; ++r) {
        const SInt64 fy = yWeights[py * size_t(height) + size_t(r)];
        for (int c = 0; c < width; ++c) {
          const SInt64 fx = xWeights[px * size_t(width) + size_t(c)];
          const SInt32 weight = SInt32((fx * fy + 0x8000) >> 16);
          const int group = r * layout.groupsPerRow + c / layout.group;
          block[group * layout.group + c % layout.group] = weight;
          largest = std::max(largest, weight);
          table.anyNegative = table.anyNegative || weight < 0;
        }
      }
    }
  }
  if (table.anyNegative || largest > UINT16_MAX) return table;
  const bool halve = largest > INT16_MAX;
  table.halves.resize(table.weights.size());
  if (halve) table.odd.resize(table.weights.size());
  for (size_t i = 0; i < table.weights.size(); ++i) {
    table.halves[i] = SInt16(halve ? table.weights[i] >> 1 : table.weights[i]);
    if (halve) table.odd[i] = SInt16(table.weights[i] & 1);
  }
  return table;
}

// A run of destination pixels of one row for a kernel to fill: pixel i
// reads each group at groups[g] + starts[i] and weighs it with the block at
// weightOffsets[i] in each table (the tables already offset to the row's
// phase).
struct Run {
  const UInt32* const* groups;
  const SInt32* starts;
  const SInt32* weightOffsets;
  const SInt32* weights;
  const SInt16* halves;
  const SInt16* odd;
  const WindowLayout* layout;
  UInt32* out;
  SInt32 count;
};

// A channel's sum as pixman finishes it: rounded off 16.16, clamped.
inline UInt32 FinishChannel(UInt64 sum) {
  return UInt32(std::min<UInt64>((sum + 0x8000) >> 16, 0xFF));
}

// One multiply for red and blue together: each weight is at most 16.16 one
// and the weights of a window add up to about one, so each channel's sum
// stays below 2^32 and never carries into the other's half.
template <int kGroup>
void RunPlain(const Run& run) {
  for (SInt32 i = 0; i < run.count; ++i) {
    const SInt32* weights = run.weights + run.weightOffsets[i];
    UInt64 redBlue = 0, green = 0;
    for (int g = 0; g < run.layout->groupCount; ++g) {
      const UInt32* pixels = run.groups[g] + run.starts[i];
      for (int t = 0; t < kGroup; ++t) {
        const UInt64 weight = UInt32(weights[g * kGroup + t]);
        const UInt32 pixel = pixels[t];
        redBlue += ((pixel & 0xFFu) | (UInt64(pixel & 0xFF0000u) << 16)) * weight;
        green += (pixel >> 8 & 0xFFu) * weight;
      }
    }
    run.out[i] = FinishChannel(redBlue >> 32) << 16 | FinishChannel(green) << 8 |
                 FinishChannel(redBlue & 0xFFFFFFFFu);
  }
}

#ifdef QB_REDUCE_X86

// Four slots' pixels of window piece `piece`, for the pixel whose window
// starts at `start`.
template <int kGroup>
__attribute__((target("ssse3"))) inline __m128i LoadPiece(const UInt32* const* groups, int piece,
                                                          SInt32 start) {
  if (kGroup == 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups[piece] + start));
  return _mm_unpacklo_epi64(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(groups[2 * piece] + start)),
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(groups[2 * piece + 1] + start)));
}

// Channel sums rounded off 16.16 as pixman rounds them.
__attribute__((target("ssse3"))) inline __m128i Round(__m128i sums) {
  return _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(0x8000)), 16);
}

// Four pixels 0x00RRGGBB from their rounded channel sums, clamped to
// 0..255 as pixman clamps them: `first` holds [b0 g0 r0 b2 g2 r2 - -] and
// `second` [b1 g1 r1 b3 g3 r3 - -] as 16-bit words.
__attribute__((target("ssse3"))) inline void StoreFour(__m128i first, __m128i second, UInt32* out) {
  const __m128i toPixels = _mm_setr_epi8(0, 1, 2, -1, 8, 9, 10, -1, 3, 4, 5, -1, 11, 12, 13, -1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(_mm_packus_epi16(first, second), toPixels));
}

// Per channel, 16-bit words of pixels spread apart, or partial sums of
// weighted words, for one pixel (SSSE3) or two, one per 128-bit lane
// (AVX2).
struct SSEChannels {
  __m128i blue, green, red;
};
struct AVXChannels {
  __m256i blue, green, red;
};

// The blue, green and red bytes of four pixels spread to 16-bit words:
// blue in the low half and green in the high half, or red in the low half.
__attribute__((target("ssse3"))) inline __m128i ToBlueGreen() {
  return _mm_setr_epi8(0, -1, 4, -1, 8, -1, 12, -1, 1, -1, 5, -1, 9, -1, 13, -1);
}
__attribute__((target("ssse3"))) inline __m128i ToRed() {
  return _mm_setr_epi8(2, -1, 6, -1, 10, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1);
}

// The channels of two pieces (eight pixels) as words, by byte shuffles.
__attribute__((target("ssse3"))) inline SSEChannels Spread(__m128i a, __m128i b) {
  const __m128i aBlueGreen = _mm_shuffle_epi8(a, ToBlueGreen());
  const __m128i bBlueGreen = _mm_shuffle_epi8(b, ToBlueGreen());
  return {_mm_unpacklo_epi64(aBlueGreen, bBlueGreen), _mm_unpackhi_epi64(aBlueGreen, bBlueGreen),
          _mm_unpacklo_epi64(_mm_shuffle_epi8(a, ToRed()), _mm_shuffle_epi8(b, ToRed()))};
}
__attribute__((target("avx2"))) inline AVXChannels Spread(__m256i a, __m256i b) {
  const __m256i toBlueGreen = _mm256_broadcastsi128_si256(ToBlueGreen());
  const __m256i toRed = _mm256_broadcastsi128_si256(ToRed());
  const __m256i aBlueGreen = _mm256_shuffle_epi8(a, toBlueGreen);
  const __m256i bBlueGreen = _mm256_shuffle_epi8(b, toBlueGreen);
  return {_mm256_unpacklo_epi64(aBlueGreen, bBlueGreen),
          _mm256_unpackhi_epi64(aBlueGreen, bBlueGreen),
          _mm256_unpacklo_epi64(_mm256_shuffle_epi8(a, toRed), _mm256_shuffle_epi8(b, toRed))};
}

// Adds each channel's words times `weights`, summed in pairs by one
// multiply-add, to `sums`.
__attribute__((target("ssse3"))) inline void AddProducts(SSEChannels& sums,
                                                         const SSEChannels& words,
                                                         __m128i weights) {
  sums.blue = _mm_add_epi32(sums.blue, _mm_madd_epi16(words.blue, weights));
  sums.green = _mm_add_epi32(sums.green, _mm_madd_epi16(words.green, weights));
  sums.red = _mm_add_epi32(sums.red, _mm_madd_epi16(words.red, weights));
}
__attribute__((target("avx2"))) inline void AddProducts(AVXChannels& sums, const AVXChannels& words,
                                                        __m256i weights) {
  sums.blue = _mm256_add_epi32(sums.blue, _mm256_madd_epi16(words.blue, weights));
  sums.green = _mm256_add_epi32(sums.green, _mm256_madd_epi16(words.green, weights));
  sums.red = _mm256_add_epi32(sums.red, _mm256_madd_epi16(words.red, weights));
}

// The sums of halved weights made whole: twice them plus the odd bits' sums.
__attribute__((target("ssse3"))) inline SSEChannels Whole(const SSEChannels& halves,
                                                          const SSEChannels& odds) {
  return {_mm_add_epi32(_mm_slli_epi32(halves.blue, 1), odds.blue),
          _mm_add_epi32(_mm_slli_epi32(halves.green, 1), odds.green),
          _mm_add_epi32(_mm_slli_epi32(halves.red, 1), odds.red)};
}
__attribute__((target("avx2"))) inline AVXChannels Whole(const AVXChannels& halves,
                                                         const AVXChannels& odds) {
  return {_mm256_add_epi32(_mm256_slli_epi32(halves.blue, 1), odds.blue),
          _mm256_add_epi32(_mm256_slli_epi32(halves.green, 1), odds.green),
          _mm256_add_epi32(_mm256_slli_epi32(halves.red, 1), odds.red)};
}

// Eight weights of `table` from element `at`.
__attribute__((target("ssse3"))) inline __m128i Load(const SInt16* table, int at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + at));
}

static_assert(kPieceStep == 2, "the vector kernels take two pieces a step");

// The channel sums of pixel i, eight taps a step.
template <int kGroup, bool kHalved>
__attribute__((target("ssse3"))) inline SSEChannels SumSSSE3(const Run& run, SInt32 i) {
  const SInt16* halves = run.halves + run.weightOffsets[i];
  const SInt16* odd = kHalved ? run.odd + run.weightOffsets[i] : nullptr;
  const SInt32 start = run.starts[i];
  SSEChannels sums{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()}, odds = sums;
  for (int piece = 0; piece < run.layout->pieceCount; piece += 2) {
    const SSEChannels words = Spread(LoadPiece<kGroup>(run.groups, piece, start),
                                     LoadPiece<kGroup>(run.groups, piece + 1, start));
    AddProducts(sums, words, Load(halves, piece * 4));
    if (kHalved) AddProducts(odds, words, Load(odd, piece * 4));
  }
  return kHalved ? Whole(sums, odds) : sums;
}

// Pixels i .. i+3 (the last repeated past the run's end) into `out`: the
// twelve vectors of partial sums folded by pairwise adds.
template <int kGroup, bool kHalved>
__attribute__((target("ssse3"))) inline void FourSSSE3(const Run& run, SInt32 i, UInt32* out) {
  const SInt32 last = run.count - 1;
  const SSEChannels p0 = SumSSSE3<kGroup, kHalved>(run, i);
  const SSEChannels p1 = SumSSSE3<kGroup, kHalved>(run, std::min(i + 1, last));
  const SSEChannels p2 = SumSSSE3<kGroup, kHalved>(run, std::min(i + 2, last));
  const SSEChannels p3 = SumSSSE3<kGroup, kHalved>(run, std::min(i + 3, last));
  const __m128i greenRed23 =
      _mm_hadd_epi32(_mm_hadd_epi32(p2.green, p2.red), _mm_hadd_epi32(p3.green, p3.red));
  const __m128i first =
      _mm_hadd_epi32(_mm_hadd_epi32(p0.blue, p0.green), _mm_hadd_epi32(p0.red, p2.blue));
  const __m128i second =
      _mm_hadd_epi32(_mm_hadd_epi32(p1.blue, p1.green), _mm_hadd_epi32(p1.red, p3.blue));
  StoreFour(_mm_packs_epi32(Round(first), Round(greenRed23)),
            _mm_packs_epi32(Round(second), Round(_mm_srli_si128(greenRed23, 8))), out);
}

// Two pieces side by side, one per 128-bit lane.
__attribute__((target("avx2"))) inline __m256i Lanes(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The channel sums of pixels i and j, one per 128-bit lane.
template <int kGroup, bool kHalved>
__attribute__((target("avx2"))) inline AVXChannels SumAVX2(const Run& run, SInt32 i, SInt32 j) {
  const SInt16* halvesI = run.halves + run.weightOffsets[i];
  const SInt16* halvesJ = run.halves + run.weightOffsets[j];
  const SInt16* oddI = kHalved ? run.odd + run.weightOffsets[i] : nullptr;
  const SInt16* oddJ = kHalved ? run.odd + run.weightOffsets[j] : nullptr;
  const SInt32 startI = run.starts[i], startJ = run.starts[j];
  AVXChannels sums{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()},
      odds = sums;
  for (int piece = 0; piece < run.layout->pieceCount; piece += 2) {
    const AVXChannels words = Spread(Lanes(LoadPiece<kGroup>(run.groups, piece, startI),
                                           LoadPiece<kGroup>(run.groups, piece, startJ)),
                                     Lanes(LoadPiece<kGroup>(run.groups, piece + 1, startI),
                                           LoadPiece<kGroup>(run.groups, piece + 1, startJ)));
    AddProducts(sums, words, Lanes(Load(halvesI, piece * 4), Load(halvesJ, piece * 4)));
    if (kHalved) AddProducts(odds, words, Lanes(Load(oddI, piece * 4), Load(oddJ, piece * 4)));
  }
  return kHalved ? Whole(sums, odds) : sums;
}

// Pixels i .. i+3 (the last repeated past the run's end) into `out`.
template <int kGroup, bool kHalved>
__attribute__((target("avx2"))) inline void FourAVX2(const Run& run, SInt32 i, UInt32* out) {
  const SInt32 last = run.count - 1;
  const AVXChannels p01 = SumAVX2<kGroup, kHalved>(run, i, std::min(i + 1, last));
  const AVXChannels p23 =
      SumAVX2<kGroup, kHalved>(run, std::min(i + 2, last), std::min(i + 3, last));
  // Lanes [b0 g0 r0 b2 | b1 g1 r1 b3] and [g2 r2 g2 r2 | g3 r3 g3 r3].
  const __m256i blueGreenRed = _mm256_hadd_epi32(_mm256_hadd_epi32(p01.blue, p01.green),
                                                 _mm256_hadd_epi32(p01.red, p23.blue));
  const __m256i greenRed = _mm256_hadd_epi32(p23.green, p23.red);
  const __m256i words = _mm256_packs_epi32(
      _mm256_srai_epi32(_mm256_add_epi32(blueGreenRed, _mm256_set1_epi32(0x8000)), 16),
      _mm256_srai_epi32(
          _mm256_add_epi32(_mm256_hadd_epi32(greenRed, greenRed), _mm256_set1_epi32(0x8000)), 16));
  StoreFour(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1), out);
}

// Whole runs four pixels at a time, the last one to three through a
// scratch buffer.
template <int kGroup, bool kHalved>
__attribute__((target("ssse3"))) void RunSSSE3(const Run& run) {
  SInt32 i = 0;
  for (; i + 4 <= run.count; i += 4) FourSSSE3<kGroup, kHalved>(run, i, run.out + i);
  if (i == run.count) return;
  UInt32 tail[4];
  FourSSSE3<kGroup, kHalved>(run, i, tail);
  std::copy(tail, tail + (run.count - i), run.out + i);
}

template <int kGroup, bool kHalved>
__attribute__((target("avx2"))) void RunAVX2(const Run& run) {
  SInt32 i = 0;
  for (; i + 4 <= run.count; i += 4) FourAVX2<kGroup, kHalved>(run, i, run.out + i);
  if (i == run.count) return;
  UInt32 tail[4];
  FourAVX2<kGroup, kHalved>(run, i, tail);
  std::copy(tail, tail + (run.count - i), run.out + i);
}

struct Processor {
  bool ssse3, avx2;
};

Processor Detect() {
  __builtin_cpu_init();
  return {__builtin_cpu_supports("ssse3") != 0, __builtin_cpu_supports("avx2") != 0};
}

// Decided once, before main.
const Processor pProcessor = Detect();

#endif

using RunKernel = void (*)(const Run&);

RunKernel PickKernel(ReduceKernel kernel, const WindowLayout& layout, const WeightTable& table) {
  if (!ReduceKernelAvailable(kernel)) kernel = ReduceKernel::kBest;
  const int fourWide = layout.group == 4;
#ifdef QB_REDUCE_X86
  if (kernel == ReduceKernel::kBest)
    kernel = pProcessor.avx2    ? ReduceKernel::kAVX2
             : pProcessor.ssse3 ? ReduceKernel::kSSSE3
                                : ReduceKernel::kPlain;
  // By group width (2, 4) and whether the weights are halved.
  static constexpr RunKernel kAVX2[2][2] = {{RunAVX2<2, false>, RunAVX2<2, true>},
                                            {RunAVX2<4, false>, RunAVX2<4, true>}};
  static constexpr RunKernel kSSSE3[2][2] = {{RunSSSE3<2, false>, RunSSSE3<2, true>},
                                             {RunSSSE3<4, false>, RunSSSE3<4, true>}};
  const int halved = !table.odd.empty();
  if (!table.halves.empty() && kernel == ReduceKernel::kAVX2) return kAVX2[fourWide][halved];
  if (!table.halves.empty() && kernel == ReduceKernel::kSSSE3) return kSSSE3[fourWide][halved];
#else
  (void)table;
#endif
  return fourWide ? RunPlain<4> : RunPlain<2>;
}

// Everything one reduction needs, worked out before the first pixel.
struct Reduction {
  int width = 0, height = 0;  // of the kernel
  AxisPlan columns, rows;
  PhaseIndex xPhases, yPhases;
  WindowLayout layout{1, 1};
  WeightTable table;
  RunKernel run = nullptr;
};

// False for the cases left to pixman.
bool Prepare(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest,
             SInt32 originX, SInt32 originY, ReduceKernel kernel, Reduction& reduction) {
  const double scaleX = double(source.width) / scaledWidth;
  const double scaleY = double(source.height) / scaledHeight;
  if (scaleX <= kConvolveAbove && scaleY <= kConvolveAbove) return false;
  const ReductionFilter filter = MakeReductionFilter(scaleX, scaleY);
  if (!filter.params || filter.count < 4) return false;
  const pixman_fixed_t* params = filter.params.get();
  const int width = pixman_fixed_to_int(params[0]), height = pixman_fixed_to_int(params[1]);
  const int xBits = pixman_fixed_to_int(params[2]), yBits = pixman_fixed_to_int(params[3]);
  if (width < 1 || height < 1 || width > kMaxReduceKernel || height > kMaxReduceKernel ||
      xBits < 0 || xBits > 8 || yBits < 0 || yBits > 8 ||
      filter.count != 4 + (width << xBits) + (height << yBits))
    return false;

  Reduction& r = reduction;
  r.width = width;
  r.height = height;
  if (!PlanAxis(pixman_double_to_fixed(scaleX), originX, dest.width, width, xBits, r.columns) ||
      !PlanAxis(pixman_double_to_fixed(scaleY), originY, dest.height, height, yBits, r.rows))
    return false;
  r.xPhases = IndexPhases(r.columns, 1 << xBits);
  r.yPhases = IndexPhases(r.rows, 1 << yBits);
  r.layout = WindowLayout(width, height);
  const pixman_fixed_t* xWeights = params + 4;
  const pixman_fixed_t* yWeights = xWeights + (width << xBits);
  r.table = MakeWeights(r.layout, xWeights, width, r.xPhases, yWeights, height, r.yPhases);
  // Sums with a negative weight could borrow across the plain kernel's
  // halves; pixman's own kernels never make one.
  if (r.table.anyNegative) return false;
  r.run = PickKernel(kernel, r.layout, r.table);
  return true;
}

// Fills `dest` row by row. Columns whose every group lies inside the source
// read it in place, one run per row; the few at either edge read a copy of
// their window with the edge pixels repeated, as pixman's padding does.
void Apply(const Reduction& r, ConstImageView source, ImageView dest) {
  const WindowLayout& layout = r.layout;
  std::vector<SInt32> weightOffsets(size_t(dest.width));
  for (SInt32 x = 0; x < dest.width; ++x)
    weightOffsets[size_t(x)] =
        r.xPhases.indexOf[r.columns.phase[size_t(x)]] * r.yPhases.used * layout.blockSize;

  // Starts only grow from column to column, so the inner columns are one run.
  const SInt32 readWidth = layout.ReadWidth();
  SInt32 innerFrom = 0;
  while (innerFrom < dest.width && r.columns.start[size_t(innerFrom)] < 0) ++innerFrom;
  SInt32 innerTo = innerFrom;
  while (innerTo < dest.width && r.columns.start[size_t(innerTo)] + readWidth <= source.width)
    ++innerTo;

  const int usedGroups = layout.groupsPerRow * r.height;
  std::vector<const UInt32*> rowStarts(static_cast<size_t>(r.height));
  std::vector<const UInt32*> groups(size_t(layout.groupCount));
  std::vector<UInt32> window(size_t(readWidth) * size_t(r.height));
  std::vector<const UInt32*> windowGroups(size_t(layout.groupCount), window.data());
  for (int g = 0; g < usedGroups; ++g) windowGroups[size_t(g)] = window.data() + g * layout.group;
  const SInt32 windowStart = 0;

  const auto* sourceBytes = reinterpret_cast<const UInt8*>(source.base);
  auto* destRow = reinterpret_cast<UInt8*>(dest.base);
  for (SInt32 y = 0; y < dest.height; ++y, destRow += dest.rowBytes) {
    for (int row = 0; row < r.height; ++row) {
      const SInt32 sourceRow = std::clamp(r.rows.start[size_t(y)] + row, 0, source.height - 1);
      rowStarts[size_t(row)] = reinterpret_cast<const UInt32*>(
          sourceBytes + size_t(sourceRow) * size_t(source.rowBytes));
    }
    for (int g = 0; g < usedGroups; ++g)
      groups[size_t(g)] =
          rowStarts[size_t(g / layout.groupsPerRow)] + (g % layout.groupsPerRow) * layout.group;
    std::fill(groups.begin() + usedGroups, groups.end(), groups[0]);

    auto* out = reinterpret_cast<UInt32*>(destRow);
    const SInt32 rowOffset = r.yPhases.indexOf[r.rows.phase[size_t(y)]] * layout.blockSize;
    const WeightTable& table = r.table;
    Run run{groups.data(),
            nullptr,
            nullptr,
            table.weights.data() + rowOffset,
            table.halves.empty() ? nullptr : table.halves.data() + rowOffset,
            table.odd.empty() ? nullptr : table.odd.data() + rowOffset,
            &layout,
            nullptr,
            0};
    if (innerTo > innerFrom) {
      run.starts = &r.columns.start[size_t(innerFrom)];
      run.weightOffsets = &weightOffsets[size_t(innerFrom)];
      run.out = out + innerFrom;
      run.count = innerTo - innerFrom;
      r.run(run);
    }
    run.groups = windowGroups.data();
    run.starts = &windowStart;
    run.count = 1;
    for (SInt32 x = 0; x < dest.width; ++x) {
      if (x == innerFrom && innerTo > innerFrom) x = innerTo;
      if (x == dest.width) break;
      for (int row = 0; row < r.height; ++row)
        for (SInt32 c = 0; c < readWidth; ++c)
          window[size_t(row * readWidth + c)] = rowStarts[size_t(row)][std::clamp(
              r.columns.start[size_t(x)] + c, 0, source.width - 1)];
      run.weightOffsets = &weightOffsets[size_t(x)];
      run.out = out + x;
      r.run(run);
    }
  }
}

}  // namespace

bool ReduceKernelAvailable(ReduceKernel kernel) {
  switch (kernel) {
    case ReduceKernel::kBest:
    case ReduceKernel::kPlain:
      return true;
#ifdef QB_REDUCE_X86
    case ReduceKernel::kSSSE3:
      return pProcessor.ssse3;
    case ReduceKernel::kAVX2:
      return pProcessor.avx2;
#else
    case ReduceKernel::kSSSE3:
    case ReduceKernel::kAVX2:
      return false;
#endif
  }
  return false;
}

bool ReduceImage(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest,
                 SInt32 originX, SInt32 originY, ReduceKernel kernel) {
  Reduction reduction;
  if (!Prepare(source, scaledWidth, scaledHeight, dest, originX, originY, kernel, reduction))
    return false;
  Apply(reduction, source, dest);
  return true;
}

}  // namespace imaging
