// Finding faces through fontconfig and keeping every font made.
//
// A request's family and style go to fontconfig once; the file it names is
// opened once and shared by all sizes. Requests that found nothing are kept
// too, so a machine without fonts does not ask fontconfig on every redraw.

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <future>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <utility>

#include "fonts/FontFace.h"
#include "fonts/Fonts.h"
#include "system/Background.h"
#include "system/ProcessState.h"

namespace fonts {
namespace {

struct FaceMatch {
  std::string file;
  int index = 0;
};

constexpr const char* kPlainFamily = "sans-serif";

const char* FamilyFor(SInt16 font) {
  switch (font) {
    case 2:   // New York
    case 20:  // Times
      return "serif";
    case 4:   // Monaco
    case 22:  // Courier
      return "monospace";
    default:  // system, application, Geneva, Helvetica and the rest
      return kPlainFamily;
  }
}

bool MatchFace(const char* family, bool bold, bool italic, FaceMatch& found) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return false;
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  const bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    found.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

// The lookup of plain text's face, made in the background.
struct PreparedLookup {
  bool found = false;
  FaceMatch match;
};

class Registry {
 public:
  ~Registry() {
    // fontconfig must not end under a lookup still running.
    if (mPrepared.valid()) mPrepared.wait();
    // Fonts hold sizes of the faces, and faces belong to the library.
    mFonts.clear();
    mFaces.clear();
    if (mLibrary) FT_Done_FreeType(mLibrary);
    // fontconfig's configuration is reference-counted; without this its last
    // reference goes out with the process and shows up as a leak.
    if (mAskedFontconfig) FcFini();
  }

  void PrepareLookup() {
    if (mAskedFontconfig) return;
    mPrepared = toolbox::InBackground([] {
      PreparedLookup lookup;
      lookup.found = MatchFace(kPlainFamily, false, false, lookup.match);
      return lookup;
    });
    // Without it the first text looks its face up itself.
    mAskedFontconfig = mPrepared.valid();
  }

  Font* Find(const FontRequest& request) {
    const auto key =
        std::make_tuple(request.font, EffectiveSize(request.size),
                        UInt8(request.style & (kBoldStyle | kItalicStyle)), request.rendering);
    auto known = mFonts.find(key);
    if (known != mFonts.end()) return known->second.get();
    std::unique_ptr<Font> font = MakeFont(request);
    Font* made = font.get();
    mFonts.emplace(key, std::move(font));  // null too: not asked again
    return made;
  }

 private:
  std::unique_ptr<Font> MakeFont(const FontRequest& request) {
    const bool bold = request.style & kBoldStyle, italic = request.style & kItalicStyle;
    const char* family = FamilyFor(request.font);
    FaceMatch match;
    mAskedFontconfig = true;
    if (!Match(family, bold, italic, match)) return nullptr;
    std::shared_ptr<FontFace> face = OpenFace(match.file, match.index);
    if (!face) return nullptr;
    // A style the face file does not carry itself is made from the outlines.
    // The file's own flags decide: fontconfig may answer an italic request
    // with an upright face that it merely marks oblique (its synthetic rules),
    // expecting the caller to apply a shear we would otherwise never see.
    const FT_Long faceStyle = face->get()->style_flags;
    const bool embolden = bold && !(faceStyle & FT_STYLE_FLAG_BOLD);
    const bool slant = italic && !(faceStyle & FT_STYLE_FLAG_ITALIC);
    return std::make_unique<Font>(std::move(face), request, embolden, slant);
  }

  // MatchFace, answered by the lookup begun early when it is the one asked.
  bool Match(const char* family, bool bold, bool italic, FaceMatch& match) {
    if (mPrepared.valid()) {
      try {
        PreparedLookup prepared = mPrepared.get();
        if (std::strcmp(family, kPlainFamily) == 0 && !bold && !italic) {
          match = std::move(prepared.match);
          return prepared.found;
        }
      } catch (const std::exception&) {
        // The lookup failed on its way: ask again here.
      }
    }
    return MatchFace(family, bold, italic, match);
  }

  std::shared_ptr<FontFace> OpenFace(const std::string& file, int index) {
    auto key = std::make_pair(file, index);
    auto known = mFaces.find(key);
    if (known != mFaces.end()) return known->second;
    if (!mLibrary && FT_Init_FreeType(&mLibrary) != 0) {
      mLibrary = nullptr;
      return nullptr;
    }
    std::shared_ptr<FontFace> face;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(mLibrary, file.c_str(), index, &ftFace) == 0) {
      if (FT_IS_SCALABLE(ftFace)) {
        try {
          face = std::make_shared<FontFace>(ftFace);
        } catch (const std::bad_alloc&) {
          FT_Done_Face(ftFace);
          throw;
        }
      } else {
        FT_Done_Face(ftFace);
      }
    }
    mFaces.emplace(key, face);
    return face;
  }

  FT_Library mLibrary = nullptr;
  bool mAskedFontconfig = false;
  std::future<PreparedLookup> mPrepared;
  std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> mFaces;
  std::map<std::tuple<SInt16, SInt16, UInt8, Rendering>, std::unique_ptr<Font>> mFonts;
};

// The machine's fonts: kept for the whole process.
Registry& TheRegistry() {
  return toolbox::ManagerState<Registry, toolbox::StateLifetime::process>();
}

}  // namespace

Font* FindFont(const FontRequest& request) {
  return TheRegistry().Find(request);
}

void PrepareFontLookup() {
  TheRegistry().PrepareLookup();
}

}  // namespace fonts
