#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "imaging/Reduce.h"
#include "imaging/Scale.h"

using namespace imaging;

namespace {

constexpr UInt32 kUntouched = 0xA5C3E1F7u;

// Pixels in rows with two words of padding after each, so that a write past
// a row's end shows.
struct Buffer {
  SInt32 width, height;
  std::vector<UInt32> words;

  Buffer(SInt32 w, SInt32 h) : width(w), height(h), words(size_t(w + 2) * size_t(h), kUntouched) {}
  ImageView View() { return {words.data(), width, height, (width + 2) * 4}; }
};

// One reduction: the source, the virtual scaled size, the window written.
struct Case {
  SInt32 sourceWidth, sourceHeight;
  SInt32 scaledWidth, scaledHeight;
  SInt32 width, height, originX, originY;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.scaledWidth << "x"
             << c.scaledHeight << ", window " << c.width << "x" << c.height << " at " << c.originX
             << "," << c.originY;
}

// A source whose pixels, top byte included, are random; or line art, mostly
// white with black strokes, whose sums meet the ends of the byte range.
Buffer RandomSource(std::mt19937& random, SInt32 width, SInt32 height) {
  Buffer source(width, height);
  const bool lineArt = random() % 2 == 0;
  for (UInt32& word : source.words) {
    const UInt32 noise = UInt32(random());
    word = lineArt ? (noise & 0xFF000000u) | (noise % 5 == 0 ? 0 : 0xFFFFFF) : noise;
  }
  return source;
}

// The scaled size of one axis of `size` pixels: reduced by 1.5 to 20 when
// `reduce` (half the time by at most 2.5, where the weights are largest),
// else anything from a mild reduction to a fivefold enlargement.
SInt32 ScaledSize(std::mt19937& random, SInt32 size, bool reduce) {
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const double factor = !reduce             ? uniform(0.2, 1.5)
                        : random() % 2 == 0 ? uniform(1.5001, 2.5)
                                            : std::exp(uniform(std::log(2.5), std::log(20.0)));
  return std::max(1, SInt32(std::lround(size / factor)));
}

Case RandomCase(std::mt19937& random) {
  auto between = [&](SInt32 low, SInt32 high) {
    return std::uniform_int_distribution<SInt32>(low, high)(random);
  };
  Case c{};
  // Mostly small sources, now and then a few hundred pixels.
  const SInt32 largest = between(0, 3) == 0 ? 300 : 40;
  c.sourceWidth = between(1, largest);
  c.sourceHeight = between(1, largest);
  // Both axes reduced, or one of them reduced and the other not.
  const int axes = between(0, 3);
  c.scaledWidth = ScaledSize(random, c.sourceWidth, axes != 1);
  c.scaledHeight = ScaledSize(random, c.sourceHeight, axes != 2);
  // A window inside the scaled image, or hanging over its edges.
  c.width = between(1, std::min(c.scaledWidth + 4, 48));
  c.height = between(1, std::min(c.scaledHeight + 4, 48));
  c.originX = between(-6, c.scaledWidth + 2);
  c.originY = between(-6, c.scaledHeight + 2);
  return c;
}

bool Convolves(const Case& c) {
  return double(c.sourceWidth) / c.scaledWidth > kConvolveAbove ||
         double(c.sourceHeight) / c.scaledHeight > kConvolveAbove;
}

const ReduceKernel kKernels[] = {ReduceKernel::kPlain, ReduceKernel::kSSSE3, ReduceKernel::kAVX2,
                                 ReduceKernel::kBest};

// Every kernel must write the very bytes pixman's separable convolution
// writes, and nothing outside the window.
void ExpectPixmansBytes(const Case& c, Buffer& source) {
  SCOPED_TRACE(testing::Message() << c);
  Buffer expected(c.width, c.height);
  ASSERT_TRUE(ScaleImageWithPixman(source.View(), c.scaledWidth, c.scaledHeight, expected.View(),
                                   c.originX, c.originY));
  for (ReduceKernel kernel : kKernels) {
    if (!ReduceKernelAvailable(kernel)) continue;
    SCOPED_TRACE(testing::Message() << "kernel " << int(kernel));
    Buffer ours(c.width, c.height);
    ASSERT_TRUE(ReduceImage(source.View(), c.scaledWidth, c.scaledHeight, ours.View(), c.originX,
                            c.originY, kernel));
    ASSERT_EQ(ours.words, expected.words);
  }
}

}  // namespace

// pixman is the oracle, on reductions of every kind: at the edges, past
// them, one axis enlarged, and with the top byte of the source set.
TEST(Reduce, GivesPixmansBytes) {
  std::mt19937 random(20250214);
  int compared = 0;
  while (compared < 600) {
    const Case c = RandomCase(random);
    if (!Convolves(c)) continue;
    ++compared;
    Buffer source = RandomSource(random, c.sourceWidth, c.sourceHeight);
    ASSERT_NO_FATAL_FAILURE(ExpectPixmansBytes(c, source));
  }
}

// Windows far beyond the image see its edge pixels repeated, as pixman
// shows them, up to the range pixman composites in at all.
TEST(Reduce, GivesPixmansBytesFarOutside) {
  std::mt19937 random(11);
  Buffer source = RandomSource(random, 200, 12);
  const Case cases[] = {
      {200, 12, 20, 3, 8, 3, 3000, 0},   // some 30000 source pixels right of the image
      {200, 12, 20, 3, 8, 3, -3000, 1},  // and left of it
      {200, 12, 20, 3, 8, 3, 5, 2000},   // some 8000 rows below
      {200, 12, 20, 3, 8, 3, 8, -2000},  // and above
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(ExpectPixmansBytes(c, source));
}

// What it leaves to pixman it leaves untouched; ScaleImage then still gives
// pixman's result.
TEST(Reduce, LeavesTheRestToPixman) {
  std::mt19937 random(7);
  Buffer source = RandomSource(random, 200, 12);
  const struct {
    const char* why;
    SInt32 scaledWidth, scaledHeight, originX, originY;
  } cases[] = {
      {"no axis reduced past 1.5", 150, 12, 0, 0},
      {"enlarged", 400, 30, 0, 0},
      {"kernel wider than the limit", 2, 12, 0, 0},
      {"window beyond 16-bit coordinates", 20, 3, 32760, 0},
      {"window before them", 20, 3, 0, -32770},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Buffer ours(8, 3), expected(8, 3), viaScale(8, 3);
    EXPECT_FALSE(ReduceImage(source.View(), c.scaledWidth, c.scaledHeight, ours.View(), c.originX,
                             c.originY));
    EXPECT_EQ(ours.words, std::vector<UInt32>(ours.words.size(), kUntouched));
    ASSERT_TRUE(ScaleImageWithPixman(source.View(), c.scaledWidth, c.scaledHeight, expected.View(),
                                     c.originX, c.originY));
    ASSERT_TRUE(ScaleImage(source.View(), c.scaledWidth, c.scaledHeight, viaScale.View(), c.originX,
                           c.originY));
    EXPECT_EQ(viaScale.words, expected.words);
  }
}
