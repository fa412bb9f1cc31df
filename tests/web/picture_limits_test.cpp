// Pictures from the network or from files declare their size in a header; a
// few kilobytes may declare 60,000 x 60,000 pixels. The size is read first,
// and what is too large is refused before any decoder asks for its memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GuiFixture.h"
#include "base/DeclaredPictureSize.h"
#include "net/QrPicture.h"
#include "ui/FaviconImages.h"

namespace {

// Writes v most significant byte first: 60000 (0xEA60) becomes the bytes 00 00 EA 60.
std::string Big32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Little16(unsigned v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
// Writes the low 16 bits first, so 40 becomes the bytes 28 00 00 00.
std::string Little32(uint32_t v) { return Little16(v & 0xFFFF) + Little16(v >> 16); }

// Headers only (and a few bytes of nothing after them): enough to declare.
std::string PngHeader(uint32_t w, uint32_t h) {
    // Builds the signature, then an IHDR chunk of length 13 holding width and height big-endian
    // and five bytes for depth, colour type and methods, then four zero bytes where the chunk's
    // CRC goes, then padding.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + "IHDR" + Big32(w) + Big32(h) +
           std::string("\x08\x02\x00\x00\x00", 5) + std::string(4, '\0') + std::string(32, '\0');
}
// Width and height follow the six-byte signature, little-endian, so 65535 is the largest side this
// can declare.
std::string GifHeader(unsigned w, unsigned h) { return "GIF89a" + Little16(w) + Little16(h) + std::string(8, '\0'); }
std::string BmpHeader(int32_t w, int32_t h) {
    // The 12 zero bytes complete the 14-byte file header; a 40-byte info header follows with
    // signed width and height. A negative height marks a top-down bitmap, and the test still
    // expects its absolute value.
    return "BM" + std::string(12, '\0') + Little32(40) + Little32(static_cast<uint32_t>(w)) +
           Little32(static_cast<uint32_t>(h)) + std::string(28, '\0');
}
// One entry pointing at `image` (a DIB or a PNG).
std::string Ico(unsigned entrySide, const std::string& image) {
    // Builds a six-byte header (reserved, type 1, one entry) and one 16-byte entry. The image
    // therefore starts at offset 22. The entry's side is one byte, where 0 stands for 256.
    return Little16(0) + Little16(1) + Little16(1) + std::string(1, static_cast<char>(entrySide)) +
           std::string(1, static_cast<char>(entrySide)) + std::string(2, '\0') + Little16(1) + Little16(32) +
           Little32(static_cast<uint32_t>(image.size())) + Little32(22) + image;
}
// An icon's DIB declares twice its height, for the colour and mask rows, and drops the 14-byte
// file header. IconDib(16, 16) therefore declares 16 x 32, while the expected size is 16 x 16.
std::string IconDib(int32_t w, int32_t h) { return BmpHeader(w, 2 * h).substr(14); }
std::string Jpeg(unsigned w, unsigned h) {
    // The APP0 length of 16 covers its own two bytes, "JFIF" and ten zero bytes.
    const std::string app0 = std::string("\xFF\xE0", 2) + std::string("\x00\x10", 2) + "JFIF" + std::string(10, '\0');
    // SOF0 of length 17: precision 8, then height and then width, both big-endian, then ten zero
    // bytes.
    const std::string sof0 = std::string("\xFF\xC0\x00\x11\x08", 5) + std::string(1, static_cast<char>(h >> 8)) +
                             std::string(1, static_cast<char>(h)) + std::string(1, static_cast<char>(w >> 8)) +
                             std::string(1, static_cast<char>(w)) + std::string(10, '\0');
    return std::string("\xFF\xD8", 2) + app0 + sof0;
}

// A real picture of that size, as PNG bytes.
std::string RealPng(int w, int h) {
    Gdiplus::Bitmap bitmap(w, h, PixelFormat32bppARGB);
    return EncodePng(&bitmap);
}

TEST(DeclaredPictureSizeTest, EachFormatTellsItsSize) {
    struct Case {
        const char* name;
        std::string bytes;
        unsigned width, height;
    };
    // In the PNG-in-ICO case, the embedded PNG's 60000 is expected rather than the entry's 0, so
    // the picture's own header decides.
    const Case cases[] = {
        {"png", PngHeader(60000, 40000), 60000, 40000},
        {"encoded png", RealPng(37, 21), 37, 21},
        {"gif", GifHeader(640, 480), 640, 480},
        {"bmp bottom-up", BmpHeader(300, 200), 300, 200},
        {"bmp top-down", BmpHeader(300, -200), 300, 200},
        {"ico of a dib", Ico(16, IconDib(16, 16)), 16, 16},
        {"ico whose png claims more than its entry", Ico(0, PngHeader(60000, 60000)), 60000, 60000},
        {"ico of 256 (written as 0)", Ico(0, IconDib(256, 256)), 256, 256},
        {"jpeg", Jpeg(4000, 3000), 4000, 3000},
    };
    for (const Case& c : cases) {
        std::optional<PictureSize> size = DeclaredPictureSize(c.bytes);
        ASSERT_TRUE(size.has_value()) << c.name;
        EXPECT_EQ(size->width, c.width) << c.name;
        EXPECT_EQ(size->height, c.height) << c.name;
    }
    // Cutting a PNG header to 20 bytes keeps signature (8), length (4), type (4) and width (4) but
    // loses the height, so no size may be reported.
    for (const std::string& unknown : {std::string(), std::string("not a picture"), PngHeader(1, 1).substr(0, 20)})
        EXPECT_FALSE(DeclaredPictureSize(unknown).has_value()) << unknown.size() << " bytes";
}

// 60000 x 60000 is 3.6 billion pixels, 14.4 GB at four bytes each; 65535 is the GIF header's
// largest side.
const std::string kHugeDeclarations[] = {PngHeader(60000, 60000), Ico(0, PngHeader(60000, 60000)),
                                         GifHeader(65535, 65535), BmpHeader(60000, 60000), Jpeg(60000, 60000)};

TEST(PictureLimitsTest, HugeDeclaredPicturesAreNotDecoded) {
    for (const std::string& bytes : kHugeDeclarations) {
        EXPECT_TRUE(DeclaresMoreThan(bytes, kMaxDecodedPictureSide, kMaxDecodedPicturePixels));
        EXPECT_EQ(DecodePicture(bytes), nullptr);
        EXPECT_TRUE(DecodeFavicon(bytes).empty());
    }
}

TEST(PictureLimitsTest, APictureFileDeclaringTooMuchIsNotLoaded) {
    const std::wstring folder = MakeTempFolder();
    const std::wstring huge = folder + L"\\declares-60000.png";
    {
        // Each file is closed at the end of its block, so its bytes are written before
        // LoadPictureFile reads them.
        std::ofstream file(std::filesystem::path(huge), std::ios::binary);
        file << kHugeDeclarations[0];
    }
    EXPECT_EQ(LoadPictureFile(huge), nullptr);
    const std::wstring fine = folder + L"\\fine.png";
    {
        std::ofstream file(std::filesystem::path(fine), std::ios::binary);
        file << RealPng(40, 30);
    }
    std::unique_ptr<Gdiplus::Bitmap> loaded = LoadPictureFile(fine);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 40u);
    loaded.reset();  // the bitmap keeps its file open
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing.
    std::filesystem::remove_all(std::filesystem::path(folder), ignored);
}

// The limits differ: an icon larger than any icon is refused, while the same
// picture is a fine QR code.
TEST(PictureLimitsTest, AnIconMayBeFarSmallerThanAQrPicture) {
    // Only the width differs from the 16 x 16 case below. 2048 pixels is refused as a favicon yet
    // decoded as a picture.
    const std::string large = RealPng(2048, 16);
    EXPECT_TRUE(DecodeFavicon(large).empty());
    EXPECT_NE(DecodePicture(large), nullptr);
    EXPECT_FALSE(DecodeFavicon(RealPng(16, 16)).empty());
}

// A 32 x 32 icon, its left half opaque red and its right half clear, is
// scaled to 16 x 16 and drawn with both: red on the left, the background on
// the right.
TEST(PictureLimitsTest, AFaviconIsScaledAndDrawnWithItsColoursAndItsTransparency) {
    Gdiplus::Bitmap source(32, 32, PixelFormat32bppARGB);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) source.SetPixel(x, y, Gdiplus::Color(x < 16 ? 255 : 0, 255, 0, 0));
    const FaviconPixels pixels = DecodeFavicon(EncodePng(&source));
    ASSERT_EQ(pixels.argb.size(), 256u);
    // Index 8 * 16 + 2 is row 8, column 2 of the 16 x 16 result, inside the opaque half; column 13
    // lies in the clear half.
    EXPECT_EQ(pixels.argb[8 * 16 + 2], 0xFFFF0000u);
    EXPECT_EQ(pixels.argb[8 * 16 + 13] >> 24, 0u);

    // The global list is swapped for a fresh one so the indices start at 0; the kept list is put
    // back at the end.
    const HIMAGELIST kept = FaviconImageList;
    FaviconImageList = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 32);
    ASSERT_NE(FaviconImageList, nullptr);
    EXPECT_EQ(AddFaviconIcon(pixels), 0) << "index 0 is the program's own icon, never a favicon";
    const int index = AddFaviconIcon(pixels);
    EXPECT_EQ(index, 1);

    BITMAPINFO info{};
    // The negative height makes the DIB top-down, so bits[row * 16 + column] counts from the top
    // row like pixels.argb.
    info.bmiHeader = {sizeof info.bmiHeader, 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    // The canvas is filled white, so a clear pixel drawn transparently reads 0xFFFFFF.
    PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    EXPECT_TRUE(ImageList_Draw(FaviconImageList, index, dc, 0, 0, ILD_TRANSPARENT));
    // GDI may batch drawing; flushing makes the DIB bits current before they are read.
    GdiFlush();
    const auto* drawn = static_cast<const uint32_t*>(bits);
    // The mask drops the top byte, leaving 0xRRGGBB as a 32-bit DIB stores it in memory.
    EXPECT_EQ(drawn[8 * 16 + 2] & 0xFFFFFF, 0xFF0000u) << "the opaque half";
    EXPECT_EQ(drawn[8 * 16 + 13] & 0xFFFFFF, 0xFFFFFFu) << "the clear half shows the background";
    // The old object is selected back before the canvas is deleted, since a bitmap still selected
    // into a DC should not be deleted.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ImageList_Destroy(FaviconImageList);
    FaviconImageList = kept;
}

}  // namespace
