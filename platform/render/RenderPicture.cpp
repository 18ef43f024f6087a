#include "platform/render/RenderPicture.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/engine/RegularFile.h"
#include "platform/render/Renderer.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/RasterLater.h"
#endif

namespace frock {
namespace render {

namespace {

// A huge scale on a sprite must not ask for gigabytes of raster.
constexpr float kMaxRasterSide = 4096;
// Rasters made ahead wait per picture; a scene asks for a few sizes at most.
constexpr std::size_t kMaxAhead = 4;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The attributes of the root <svg ...> tag, up to its closing '>'.
std::optional<std::string_view> svgRootTag(std::string_view text) {
    for (std::size_t at = text.find("<svg"); at != std::string_view::npos;
         at = text.find("<svg", at + 1)) {
        const std::size_t after = at + 4;
        if (after >= text.size()) return std::nullopt;
        const char next = text[after];
        if (!isSpace(next) && next != '>' && next != '/') continue;
        char quote = 0;
        for (std::size_t i = after; i < text.size(); ++i) {
            const char c = text[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return text.substr(after, i - after);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether the root element is closed: self-closed, or by an </svg> after it.
bool svgEnds(std::string_view text) {
    const auto tag = svgRootTag(text);
    if (!tag) return false;
    if (!tag->empty() && tag->back() == '/') return true;
    const std::size_t after = static_cast<std::size_t>(tag->data() - text.data()) + tag->size();
    return text.find("</svg", after) != std::string_view::npos;
}

std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/')) ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=') ++i;
        const std::string_view attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        const std::size_t valueEnd = tag.find(quote, i);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        if (attr == name) return tag.substr(i, valueEnd - i);
        i = valueEnd + 1;
    }
    return std::nullopt;
}

// A number at the front of `s`; the rest of `s` is left after it.
std::optional<float> number(std::string_view& s) {
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return v;
}

// A width or height in SVG user units (CSS pixels at 96 per inch), as the
// rasteriser reads it. Percentages and font-relative units say nothing about
// the picture's own size, so they count as absent.
std::optional<float> svgLength(std::string_view text) {
    std::string_view s = trim(text);
    const auto v = number(s);
    if (!v || *v <= 0) return std::nullopt;
    const std::string_view unit = trim(s);
    if (unit.empty() || unit == "px") return *v;
    if (unit == "pt") return *v * 96.0f / 72.0f;
    if (unit == "pc") return *v * 16.0f;
    if (unit == "mm") return *v * 96.0f / 25.4f;
    if (unit == "cm") return *v * 96.0f / 2.54f;
    if (unit == "in") return *v * 96.0f;
    return std::nullopt;
}

struct ViewBox {
    float w = 0, h = 0;
};

std::optional<ViewBox> viewBox(std::string_view text) {
    std::string_view s = text;
    float v[4];
    for (float& x : v) {
        while (!s.empty() && (isSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
        const auto n = number(s);
        if (!n) return std::nullopt;
        x = *n;
    }
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return ViewBox{v[2], v[3]};
}

// Each side from its own attribute, else from the viewBox: what nanosvg does.
bool readSvgSize(std::string_view text, PictureData& d, std::string& why) {
    const auto tag = svgRootTag(text);
    if (!tag) {
        why = "not a PNG or SVG picture";
        return false;
    }
    const auto widthAttr = attribute(*tag, "width");
    const auto heightAttr = attribute(*tag, "height");
    const auto boxAttr = attribute(*tag, "viewBox");
    const std::optional<float> w = widthAttr ? svgLength(*widthAttr) : std::nullopt;
    const std::optional<float> h = heightAttr ? svgLength(*heightAttr) : std::nullopt;
    const std::optional<ViewBox> box = boxAttr ? viewBox(*boxAttr) : std::nullopt;
    if ((!w || !h) && !box) {
        why = "an SVG picture needs a width and a height or a viewBox";
        return false;
    }
    d.naturalW = w ? *w : box->w;
    d.naturalH = h ? *h : box->h;
    return true;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const std::vector<unsigned char>& b) {
    return b.size() >= 8 &&
           std::equal(std::begin(kPngSignature), std::end(kPngSignature), b.begin());
}

// The size lives in the first chunk, which must be IHDR.
bool readPngSize(const std::vector<unsigned char>& b, PictureData& d, std::string& why) {
    // Decoding trusts this size for its buffers: refuse what no picture of
    // ours is, as the SVG path caps its rasters.
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxRasterSide);
    if (b.size() < 33 || bigEndian32(&b[8]) != 13 ||
        std::string_view(reinterpret_cast<const char*>(&b[12]), 4) != "IHDR") {
        why = "a broken PNG picture (no image header)";
        return false;
    }
    const std::uint32_t w = bigEndian32(&b[16]), h = bigEndian32(&b[20]);
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) {
        why = "a broken PNG picture (its size is " + std::to_string(w) + " x " + std::to_string(h) +
              ")";
        return false;
    }
    d.naturalW = static_cast<float>(w);
    d.naturalH = static_cast<float>(h);
    return true;
}

void initPngOnce() {
    // SDL_image sets up its PNG loader on first use; doing it here once keeps
    // two loading threads from doing it at the same time.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

}  // namespace

bool closeEnough(RasterSize have, RasterSize want) {
    const auto near = [](int a, int b) {
        return std::abs(a - b) <= std::max(1.0f, 0.1f * static_cast<float>(b));
    };
    return near(have.w, want.w) && near(have.h, want.h);
}

bool nearlySame(float have, float want) {
    return std::fabs(have - want) <= std::max(2.0f, 0.02f * want);
}

bool nearlySame(RasterSize have, RasterSize want) {
    return nearlySame(static_cast<float>(have.w), static_cast<float>(want.w)) &&
           nearlySame(static_cast<float>(have.h), static_cast<float>(want.h));
}

PictureData* dataOf(const Picture& picture) {
    return static_cast<PictureData*>(picture.data.get());
}

RasterSize rasterSizeFor(const PictureData& data, float w, float h) {
    if (!(w > 0 && h > 0) || data.naturalW <= 0 || data.naturalH <= 0) return {};
    if (data.format == PictureFormat::Png)
        return {static_cast<int>(data.naturalW), static_cast<int>(data.naturalH)};
    // Exactly the pixels it covers, in whatever proportions it is drawn: a
    // raster in the picture's own proportions would be stretched by SDL at
    // every draw, through a temporary surface.
    const float cap = std::min(1.0f, kMaxRasterSide / std::max(w, h));
    const auto side = [cap](float v) {
        return std::max(1, static_cast<int>(std::lround(v * cap)));
    };
    return {side(w), side(h)};
}

SurfacePtr rasterise(const PictureData& data, RasterSize size) {
    if (size.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data.bytes.data(), static_cast<int>(data.bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    if (data.format == PictureFormat::Svg) {
        // The rasteriser keeps the picture's proportions: sharp along both
        // sides, then stretched once here to the size asked for.
        const float scale = std::max(static_cast<float>(size.w) / data.naturalW,
                                     static_cast<float>(size.h) / data.naturalH);
        const auto side = [scale](float natural) {
            return std::max(1, static_cast<int>(std::lround(natural * scale)));
        };
        s = IMG_LoadSizedSVG_RW(rw, side(data.naturalW), side(data.naturalH));
    } else {
        initPngOnce();
        s = IMG_LoadPNG_RW(rw);
    }
    SDL_RWclose(rw);
    SurfacePtr raster(s);
    // In the format the software renderer draws into, so drawing it takes
    // SDL's fast copying and blending rather than converting every pixel of
    // every frame.
    if (raster && raster->format->format != SDL_PIXELFORMAT_ARGB8888)
        raster.reset(SDL_ConvertSurfaceFormat(raster.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (raster && data.format == PictureFormat::Svg &&
        (raster->w != size.w || raster->h != size.h)) {
        SurfacePtr exact(
            SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!exact || SDL_SoftStretchLinear(raster.get(), nullptr, exact.get(), nullptr) != 0)
            return nullptr;
        raster = std::move(exact);
    }
    return raster;
}

SurfacePtr takeAhead(PictureData& data, RasterSize size, bool exact) {
    std::lock_guard lock(data.aheadMutex);
    for (auto it = data.ahead.begin(); it != data.ahead.end(); ++it)
        if (exact ? nearlySame({(*it)->w, (*it)->h}, size)
                  : closeEnough({(*it)->w, (*it)->h}, size)) {
            SurfacePtr s = std::move(*it);
            data.ahead.erase(it);
            return s;
        }
    return nullptr;
}

void rasteriseAhead(PictureData& data, RasterSize size, bool evenIfUploaded) {
    if (size.empty()) return;
    {
        std::lock_guard lock(data.aheadMutex);
        // Two objects may show one picture at sizes a tenth apart: each gets
        // its own raster, so neither is stretched in every frame.
        for (const auto& s : data.ahead)
            if (nearlySame({s->w, s->h}, size)) return;
        if (!evenIfUploaded)
            for (const RasterSize& s : data.uploaded)
                if (nearlySame(s, size)) return;
    }
    // Outside the lock: this is the slow part, and the main thread may be
    // taking another size of the same picture meanwhile.
    SurfacePtr surface = rasterise(data, size);
    if (!surface) return;  // the draw tries again and says why
    std::lock_guard lock(data.aheadMutex);
    if (data.ahead.size() >= kMaxAhead) data.ahead.erase(data.ahead.begin());
    data.ahead.push_back(std::move(surface));
}

void noteUploaded(PictureData& data, RasterSize size) {
    std::lock_guard lock(data.aheadMutex);
    data.uploaded.push_back(size);
}

void noteDropped(PictureData& data, RasterSize size) {
    std::lock_guard lock(data.aheadMutex);
    for (auto it = data.uploaded.begin(); it != data.uploaded.end(); ++it)
        if (it->w == size.w && it->h == size.h) {
            data.uploaded.erase(it);
            return;
        }
}

}  // namespace render

PictureRef loadPicture(const std::filesystem::path& file, const std::string& name,
                       std::string* error) {
    std::string why;
    std::optional<std::vector<unsigned char>> bytes =
        readRegularFile(file, std::numeric_limits<std::size_t>::max(), &why);
    if (!bytes) {
        if (error)
            *error = file.string() + ": " + (why == kNoSuchFile ? "no such picture file" : why);
        return nullptr;
    }
    return pictureFromBytes(std::move(*bytes), file, name, error);
}

PictureRef pictureFromBytes(std::vector<unsigned char> bytes, const std::filesystem::path& file,
                            const std::string& name, std::string* error) {
    const auto fail = [&](const std::string& why) -> PictureRef {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    };
    if (bytes.empty()) return fail("is empty, not a picture");
    auto data = std::make_shared<render::PictureData>();
    data->bytes = std::move(bytes);

    std::string why;
    if (render::isPng(data->bytes)) {
        data->format = render::PictureFormat::Png;
        if (!render::readPngSize(data->bytes, *data, why)) return fail(why);
        // A PNG has one raster, its own: decoding it here both proves the
        // file whole and leaves the main thread only the upload.
        render::SurfacePtr pixels = render::rasterise(
            *data, {static_cast<int>(data->naturalW), static_cast<int>(data->naturalH)});
        if (!pixels) return fail(std::string("a broken PNG picture: ") + IMG_GetError());
        data->ahead.push_back(std::move(pixels));
    } else {
        data->format = render::PictureFormat::Svg;
        const std::string_view text(reinterpret_cast<const char*>(data->bytes.data()),
                                    data->bytes.size());
        if (!render::readSvgSize(text, *data, why)) return fail(why);
        // The rasteriser reads the file its own way and may find no size where
        // we found one; a tiny raster now refuses such a file here, with its
        // name, rather than blank when it is first drawn.
        if (!render::rasterise(*data, {1, 1}))
            return fail(std::string("a broken SVG picture: ") + IMG_GetError());
        // The rasteriser draws whatever a cut-off file holds, without a word.
        if (!render::svgEnds(text))
            return fail("a truncated SVG picture: it ends before its closing </svg>");
    }
    static std::atomic<std::uint64_t> nextId{0};
    data->id = ++nextId;

    auto picture = std::make_shared<Picture>();
    picture->name = name;
    picture->path = file.string();
    // 100 SVG units, or 100 PNG pixels, make one world unit.
    picture->naturalSize = {data->naturalW / 100.0f, data->naturalH / 100.0f};
    picture->data = std::move(data);
    return picture;
}

std::size_t rastersAhead(const PictureRef& picture) {
    render::PictureData* data = picture ? render::dataOf(*picture) : nullptr;
    if (!data) return 0;
    std::lock_guard lock(data->aheadMutex);
    return data->ahead.size();
}

void prerasterise(const PictureRef& picture, int width, int height) {
#ifdef __EMSCRIPTEN__
    // A scene being built in the browser leaves its rasters for the frames
    // after, a few at a time.
    if (auto* later = web::rasterQueue()) {
        later->push_back({picture, width, height});
        return;
    }
#endif
    render::PictureData* data = picture ? render::dataOf(*picture) : nullptr;
    if (!data) return;
    render::rasteriseAhead(
        *data, render::rasterSizeFor(*data, static_cast<float>(width), static_cast<float>(height)));
}

}  // namespace frock
