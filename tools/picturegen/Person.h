#pragma once
// The colouring page's person: a child standing with arms slightly out,
// drawn as black outlines around large closed areas (hair, face with eyes,
// nose, mouth and cheeks, ears, neck, collar, shirt with sleeves and a heart, arms,
// hands, trousers with two legs, shoes with soles).
//
// The drawing lives in a design space of kDesignWidth by kDesignHeight units
// with the person left of centre, so that the colouring window's palette and
// instructions, which sit in its lower-right corner, cover nothing of it.

#include "Canvas.h"

namespace picturegen {

inline constexpr double kDesignWidth = 1200;
inline constexpr double kDesignHeight = 1500;
// The person's centre line.
inline constexpr double kPersonCenter = 520;

// The fill of each area: all white for a colouring page.
struct PersonColors {
  RGBColor hair = kWhite;
  RGBColor skin = kWhite;
  RGBColor shirt = kWhite;
  RGBColor heart = kWhite;
  RGBColor trousers = kWhite;
  RGBColor shoes = kWhite;
  RGBColor soles = kWhite;
  RGBColor eyes = kWhite;
  RGBColor mouth = kWhite;
  RGBColor cheeks = kWhite;
};

// Draws the whole person into the current port through `f`, with outlines
// `pen` pixels wide.
void DrawPerson(const Frame& f, const PersonColors& colors, short pen);

}  // namespace picturegen
