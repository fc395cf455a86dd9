// Draws the window's pictures into a folder: the background gradient, the Encrypt and Decrypt
// button images and the program icon in two sizes. Everything is computed from the font file
// and the tables below, with no clock and no randomness, so every run writes the same bytes.
//
// Usage: picture_generator <serif bold font file> <output folder>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

namespace {

// A grey picture as levels 0..255, row by row.
struct GreyMap {
    int width;
    int height;
    std::vector<double> levels;

    GreyMap(int w, int h, double fill) : width(w), height(h), levels(std::size_t(w) * h, fill) {}
    double &at(int x, int y) { return levels[std::size_t(y) * width + x]; }
    double at(int x, int y) const { return levels[std::size_t(y) * width + x]; }
};

QImage toImage(const GreyMap &map)
{
    QImage image(map.width, map.height, QImage::Format_Grayscale8);
    for (int y = 0; y < map.height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < map.width; ++x)
            line[x] = uchar(std::clamp(std::lround(map.at(x, y)), 0L, 255L));
    }
    return image;
}

bool save(const QImage &image, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "picture_generator: cannot write %s\n", qPrintable(path));
    return false;
}

// Background: white to black from left to right. The four leftmost columns are white, the six
// rightmost black, and the 254 levels between share the 710 columns between, 2 or 3 each.
QImage background()
{
    constexpr int width = 720;
    constexpr int height = 593;
    constexpr int whiteColumns = 4;
    constexpr int blackColumns = 6;
    constexpr int innerColumns = width - whiteColumns - blackColumns;
    constexpr int innerLevels = 254;

    QImage image(width, height, QImage::Format_Grayscale8);
    std::array<uchar, width> row{};
    for (int x = 0; x < width; ++x) {
        // Floor division, also for the white columns left of the first inner one.
        const int offset = (x - whiteColumns) * innerLevels;
        const int steps = offset >= 0 ? offset / innerColumns : -((-offset + innerColumns - 1) / innerColumns);
        row[std::size_t(x)] = uchar(std::clamp(innerLevels - steps, 0, 255));
    }
    for (int y = 0; y < height; ++y)
        std::copy(row.begin(), row.end(), image.scanLine(y));
    return image;
}

// Where a word goes on a button image, in pixel edges: its ink spans [left, right) across, the
// capital's top is at capTop, the lower case's at xTop, the baseline at baseline and the
// deepest descender ends at descenderBottom.
struct WordFrame {
    QString text;
    double left;
    double right;
    double capTop;
    double xTop;
    double baseline;
    double descenderBottom;
};

QRectF glyphBounds(const QRawFont &font, QChar c)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
    return font.pathForGlyph(glyphs.first()).boundingRect();
}

// The word's outline, stretched piecewise in height so that cap height, x-height and
// descender land on the frame's rows, and scaled across to the frame's columns.
QPainterPath wordOutline(const QRawFont &font, const WordFrame &frame)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(frame.text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath path;
    QPointF pen;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }

    // Font units grow downwards here too: capital and x-height are negative, descenders positive.
    const double capTop = glyphBounds(font, QLatin1Char('E')).top();
    const double xTop = glyphBounds(font, QLatin1Char('x')).top();
    const QRectF ink = path.boundingRect();
    const double descender = ink.bottom();

    auto mapY = [&](double y) {
        if (y < xTop)
            return frame.capTop + (y - capTop) * (frame.xTop - frame.capTop) / (xTop - capTop);
        if (y < 0)
            return frame.xTop + (y - xTop) * (frame.baseline - frame.xTop) / -xTop;
        return frame.baseline + y * (frame.descenderBottom - frame.baseline) / descender;
    };
    const double scaleX = (frame.right - frame.left) / ink.width();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        path.setElementPositionAt(i, frame.left + (e.x - ink.left()) * scaleX, mapY(e.y));
    }
    return path;
}

// How much of each pixel the outline covers, 0..1.
GreyMap coverage(const QPainterPath &outline, int width, int height)
{
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(outline);
    }
    GreyMap map(width, height, 0);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            map.at(x, y) = qAlpha(line[x]) / 255.0;
    }
    return map;
}

// Gaussian blur of the map moved down by dy rows; outside the map counts as zero.
GreyMap blurredBelow(const GreyMap &map, double sigma, int dy)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[std::size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double &k : kernel)
        k /= sum;

    GreyMap across(map.width, map.height, 0);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            for (int i = -radius; i <= radius; ++i)
                if (x + i >= 0 && x + i < map.width)
                    across.at(x, y) += kernel[std::size_t(i + radius)] * map.at(x + i, y);

    GreyMap result(map.width, map.height, 0);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            for (int i = -radius; i <= radius; ++i) {
                const int from = y - dy + i;
                if (from >= 0 && from < map.height)
                    result.at(x, y) += kernel[std::size_t(i + radius)] * across.at(x, from);
            }
    return result;
}

// Level of the dark pinstripes by row, like light on polished metal: black at the top of the
// letters, mid grey a little above the middle, near black just below it, dark grey towards
// the baseline and black again in the descenders. Linear between the points.
struct ShadePoint {
    double row;
    double level;
};

double stripeShade(std::span<const ShadePoint> points, double row)
{
    if (row <= points.front().row)
        return points.front().level;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const ShadePoint &a = points[i - 1];
        const ShadePoint &b = points[i];
        if (row <= b.row)
            return a.level + (row - a.row) * (b.level - a.level) / (b.row - a.row);
    }
    return points.back().level;
}

// A word in pinstriped metal on white, with a soft shadow that reaches furthest below it.
GreyMap metalWord(const QRawFont &font, const WordFrame &frame)
{
    constexpr int width = 154;
    constexpr int height = 45;
    constexpr double midGrey = 128;
    constexpr double shadowSigma = 1.8;
    constexpr int shadowDrop = 2;
    constexpr double shadowStrength = 150;

    // Rows relative to the capital's top; the baseline falls at 22.
    constexpr std::array<ShadePoint, 7> shade{{
        {0, 0}, {8, midGrey}, {9, midGrey}, {11, 14}, {21, 80}, {22, 0}, {27, 0},
    }};

    const GreyMap ink = coverage(wordOutline(font, frame), width, height);
    const GreyMap shadow = blurredBelow(ink, shadowSigma, shadowDrop);

    GreyMap picture(width, height, 255);
    for (int y = 0; y < height; ++y) {
        const double dark = stripeShade(shade, y - frame.capTop);
        for (int x = 0; x < width; ++x) {
            const double ground = 255 - shadowStrength * std::min(1.0, shadow.at(x, y));
            const double metal = x % 2 == 0 ? dark : midGrey;
            const double a = ink.at(x, y);
            picture.at(x, y) = a * metal + (1 - a) * ground;
        }
    }
    return picture;
}

// The Decrypt image is the negative of its word drawn like the Encrypt image.
GreyMap negative(GreyMap map)
{
    for (double &level : map.levels)
        level = 255 - level;
    return map;
}

// Program icon, drawn pixel by pixel: '#' the grey border, '.' black, 'o' white.
constexpr std::array<std::string_view, 32> icon32{
    "################################",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#......................ooo.....#",
    "#.....................ooooo....#",
    "#.....................oooooo...#",
    "#.....................ooooo....#",
    "#......................ooo.....#",
    "#......................oo......#",
    "#....................ooooooooo.#",
    "#...................oooooooooo.#",
    "#..................ooooooo.....#",
    "#.................oo.oooo......#",
    "#................oo..oooo......#",
    "#...............oo...oooo......#",
    "#....................oooo......#",
    "#....................oooo......#",
    "#....................ooooo.....#",
    "#...................oooooo.....#",
    "#...................oo..ooo....#",
    "#..................oo....ooo...#",
    "#..................oo.....oo...#",
    "#.................oo......ooo..#",
    "#.................oo.......oo..#",
    "#................oo........oo..#",
    "#................oo.........oo.#",
    "#................oooo.......ooo#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "################################",
};

constexpr std::array<std::string_view, 16> icon16{
    "################",
    "#..............#",
    "#.........oo...#",
    "#.........ooo..#",
    "#.........oo...#",
    "#........ooooo.#",
    "#.......o.oo...#",
    "#.........oo...#",
    "#.........oo...#",
    "#.........ooo..#",
    "#........o..o..#",
    "#........o...o.#",
    "#.......oo...oo#",
    "#..............#",
    "#..............#",
    "################",
};

QImage icon(std::span<const std::string_view> rows)
{
    const int size = int(rows.size());
    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            image.setPixel(x, y, c == '#' ? 1 : c == 'o' ? 2 : 0);
        }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_generator <serif bold font file> <output folder>\n");
        return 2;
    }
    const QString fontFile = QString::fromLocal8Bit(argv[1]);
    const QRawFont font(fontFile, 1000);
    if (!font.isValid()) {
        std::fprintf(stderr, "picture_generator: cannot load the font %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "picture_generator: cannot create the folder %s\n", argv[2]);
        return 1;
    }

    const WordFrame encrypt{QStringLiteral("Encrypt"), 8, 137, 11, 17, 33, 38};
    const WordFrame decrypt{QStringLiteral("Decrypt"), 12, 141, 11, 17, 33, 37};

    const bool written = save(background(), folder, QStringLiteral("background.png"))
        && save(toImage(metalWord(font, encrypt)), folder, QStringLiteral("encrypt.png"))
        && save(toImage(negative(metalWord(font, decrypt))), folder, QStringLiteral("decrypt.png"))
        && save(icon(icon32), folder, QStringLiteral("icon-32.png"))
        && save(icon(icon16), folder, QStringLiteral("icon-16.png"));
    return written ? 0 : 1;
}
