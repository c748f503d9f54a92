#include "Person.h"

#include <algorithm>

namespace picturegen {

namespace {

constexpr double kCenter = kPersonCenter;
// How far the head sits below its own design coordinates.
constexpr double kHeadDrop = 60;

// The same shape on the other side of the centre line.
double Mirror(double h) {
  return 2 * kCenter - h;
}

Shape Inset(Shape shape, short pixels) {
  InsetRgn(shape.Get(), pixels, pixels);
  return shape;
}

// A shape that lies against the outline of an area already drawn must stop
// short of it by one pen width, so that its own outline falls exactly on the
// old one instead of beside it.
Shape Beside(const Shape& shape, const Shape& drawn, short pen) {
  return shape - Inset(drawn, pen);
}

void DrawLegs(const Frame& f, const PersonColors& colors, short pen) {
  const Shape hips = RoundRectShape(f, kCenter - 140, 850, kCenter + 140, 1010, 90, 90);
  const Shape leftLeg = TubeShape(f, kCenter - 72, 930, 72, kCenter - 100, 1320, 62);
  const Shape rightLeg = TubeShape(f, kCenter + 72, 930, 72, kCenter + 100, 1320, 62);
  // Cut the legs off flat at the hem.
  const Shape trousers = (hips | leftLeg | rightLeg) & RectShape(f, 0, 0, kDesignWidth, 1335);
  Ink(trousers, colors.trousers, pen);

  for (int side = 0; side < 2; ++side) {
    auto h = [side](double x) { return side == 0 ? x : Mirror(x); };
    const double outer = h(kCenter - 225);
    const double inner = h(kCenter - 45);
    const double left = std::min(outer, inner);
    const double right = std::max(outer, inner);
    const double capLeft = std::min(h(kCenter - 175), h(kCenter - 45));
    const double capRight = std::max(h(kCenter - 175), h(kCenter - 45));
    const Shape shoe = RoundRectShape(f, left, 1318, right, 1420, 80, 80) |
                       OvalShape(f, capLeft, 1285, capRight, 1390);
    Ink(shoe, colors.shoes, pen);
    const Shape sole = shoe & RectShape(f, left, 1392, right, 1430);
    Ink(sole, colors.soles, pen);
  }
}

void DrawArms(const Frame& f, const PersonColors& colors, short pen) {
  for (int side = 0; side < 2; ++side) {
    auto h = [side](double x) { return side == 0 ? x : Mirror(x); };
    const Shape arm = TubeShape(f, h(kCenter - 125), 660, 46, h(kCenter - 238), 985, 38);
    Ink(arm, colors.skin, pen);
    const double handLeft = std::min(h(kCenter - 298), h(kCenter - 182));
    const double handRight = std::max(h(kCenter - 298), h(kCenter - 182));
    const double thumbLeft = std::min(h(kCenter - 222), h(kCenter - 170));
    const double thumbRight = std::max(h(kCenter - 222), h(kCenter - 170));
    const Shape hand = OvalShape(f, handLeft, 962, handRight, 1092) |
                       OvalShape(f, thumbLeft, 965, thumbRight, 1035);
    Ink(hand, colors.skin, pen);
  }
}

void DrawShirt(const Frame& f, const PersonColors& colors, short pen) {
  Shape shirt = PolygonShape(
      f, {{kCenter - 95, 600}, {kCenter + 95, 600}, {kCenter + 148, 930}, {kCenter - 148, 930}});
  for (int side = 0; side < 2; ++side) {
    auto h = [side](double x) { return side == 0 ? x : Mirror(x); };
    // A short sleeve whose cuff lies square across the arm.
    shirt |= PolygonShape(f, {{h(kCenter - 95), 600},
                              {h(kCenter - 160), 615},
                              {h(kCenter - 229), 770},
                              {h(kCenter - 111), 810},
                              {h(kCenter - 110), 720}});
    shirt |= OvalShape(f, h(kCenter - 135) - 55, 605, h(kCenter - 135) + 55, 715);
  }
  Ink(shirt, colors.shirt, pen);

  // A heart on the chest.
  const Shape heart = OvalShape(f, kCenter - 62, 728, kCenter + 4, 788) |
                      OvalShape(f, kCenter - 4, 728, kCenter + 62, 788) |
                      PolygonShape(f, {{kCenter - 57, 768}, {kCenter + 57, 768}, {kCenter, 838}});
  Ink(heart, colors.heart, pen);

  // A round collar that the neck sits in.
  Ink(OvalShape(f, kCenter - 88, 572, kCenter + 88, 668), colors.shirt, pen);
  Ink(RoundRectShape(f, kCenter - 52, 470, kCenter + 52, 640, 100, 100), colors.skin, pen);
}

// The head, drawn through `f` in its own design coordinates (the face spans
// 110 to 470).
void DrawHead(const Frame& f, const PersonColors& colors, short pen) {
  const Shape face = OvalShape(f, kCenter - 150, 110, kCenter + 150, 470);
  Ink(face, colors.skin, pen);

  // The hair: a round mass behind the head and a fringe swept across the
  // forehead, one area with no line between them.
  const Shape back = RoundRectShape(f, kCenter - 192, 52, kCenter + 192, 400, 330, 300);
  const Shape fringe = OvalShape(f, kCenter - 175, 30, kCenter + 135, 205);
  const Shape hair = Beside(back, face, pen) | (face & fringe);
  Ink(hair, colors.hair, pen);

  for (int side = 0; side < 2; ++side) {
    auto h = [side](double x) { return side == 0 ? x : Mirror(x); };
    auto span = [&h](double a, double b) {
      return std::pair(std::min(h(a), h(b)), std::max(h(a), h(b)));
    };

    auto [earLeft, earRight] = span(kCenter - 188, kCenter - 118);
    Ink(Beside(OvalShape(f, earLeft, 245, earRight, 350), face, pen), colors.skin, pen);

    auto [eyeLeft, eyeRight] = span(kCenter - 88, kCenter - 36);
    Ink(OvalShape(f, eyeLeft, 248, eyeRight, 318), colors.eyes, pen);
    auto [pupilLeft, pupilRight] = span(kCenter - 72, kCenter - 46);
    Fill(OvalShape(f, pupilLeft, 272, pupilRight, 306), kBlack);

    // An eyebrow: the top of an oval's outline.
    auto [browLeft, browRight] = span(kCenter - 102, kCenter - 26);
    const Shape brow = OvalShape(f, browLeft, 212, browRight, 262);
    Fill((brow - Inset(brow, pen)) & RectShape(f, browLeft, 200, browRight, 228), kBlack);

    auto [cheekLeft, cheekRight] = span(kCenter - 128, kCenter - 84);
    Ink(OvalShape(f, cheekLeft, 338, cheekRight, 380), colors.cheeks, pen);
  }

  Ink(OvalShape(f, kCenter - 20, 318, kCenter + 20, 356), colors.skin, pen);
  // An open smile: the lower half of an oval.
  const Shape smile = OvalShape(f, kCenter - 68, 330, kCenter + 68, 432) &
                      RectShape(f, kCenter - 80, 381, kCenter + 80, 440);
  Ink(smile, colors.mouth, pen);
}

}  // namespace

void DrawPerson(const Frame& f, const PersonColors& colors, short pen) {
  DrawLegs(f, colors, pen);
  DrawArms(f, colors, pen);
  DrawShirt(f, colors, pen);
  Frame headFrame = f;
  headFrame.originV += kHeadDrop * f.scale;
  DrawHead(headFrame, colors, pen);
}

}  // namespace picturegen
