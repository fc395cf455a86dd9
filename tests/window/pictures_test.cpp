// The window's pictures as the program loads them from its resources.

#include <QImage>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// Reduces a pixel to one brightness with Qt's qGray weighting; on pure greys this is the shared
// channel value.
int level(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// Requires exact equality of all three channels, with no tolerance.
bool isGrey(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

// Stops at the first pixel that is not grey.
bool greysOnly(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isGrey(image.pixel(x, y)))
                return false;
    return true;
}

// The bounding box of the letters of a button image: pixels further from the ground than any
// shadow or glow reaches.
QRect letterBox(const QImage &image, bool whiteGround)
{
    // A default QRect is null, and uniting one-pixel rectangles into it grows it into their
    // bounding box; with no letter pixels it stays null.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Distance from the ground colour. For example, level 40 on a white ground gives 215,
            // which is above 160 and counts as a letter.
            const int fromGround = whiteGround ? 255 - level(image, x, y) : level(image, x, y);
            if (fromGround > 160)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// The level of a row's darkest (on white) or lightest (on black) letter pixel.
int strongestLevel(const QImage &image, int y, bool whiteGround)
{
    // Starts at the ground level, so a row with no marks returns 255 on white or 0 on black.
    int strongest = whiteGround ? 255 : 0;
    for (int x = 0; x < image.width(); ++x)
        strongest = whiteGround ? std::min(strongest, level(image, x, y)) : std::max(strongest, level(image, x, y));
    return strongest;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void backgroundGradient_data();
    void backgroundGradient();
    void backgroundRowsAndSteps();
    void buttonImage_data();
    void buttonImage();
    void encryptStripesAlternate();
    void encryptMetalShading_data();
    void encryptMetalShading();
    void encryptShadowFallsBelow();
    void decryptComplementsEncrypt();
    void icon_data();
    void icon();
};

void PicturesTest::sizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The sizes are exact, in pixels; the corner points in buttonImage assume 154 by 45.
    QTest::newRow("background") << ":/pictures/background.png" << QSize(720, 593);
    QTest::newRow("encrypt") << ":/pictures/encrypt.png" << QSize(154, 45);
    QTest::newRow("decrypt") << ":/pictures/decrypt.png" << QSize(154, 45);
    QTest::newRow("icon 16") << ":/pictures/icon-16.png" << QSize(16, 16);
    QTest::newRow("icon 32") << ":/pictures/icon-32.png" << QSize(32, 32);
}

void PicturesTest::sizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void PicturesTest::backgroundGradient_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("level");
    // Columns 0 to 3 are pure white and 714 to 719 pure black; the grey gradient lies between
    // them.
    for (int x = 0; x <= 3; ++x)
        QTest::addRow("white column %d", x) << x << 255;
    QTest::newRow("first grey column") << 4 << 254;
    QTest::newRow("right edge of the client area") << 570 << 52;
    QTest::newRow("last grey column") << 713 << 1;
    for (int x = 714; x <= 719; ++x)
        QTest::addRow("black column %d", x) << x << 0;
}

void PicturesTest::backgroundGradient()
{
    QFETCH(int, x);
    QFETCH(int, level);
    const QImage image(":/pictures/background.png");
    // Only row 0 is checked here; backgroundRowsAndSteps shows that every other row copies it.
    QCOMPARE(image.pixel(x, 0), qRgb(level, level, level));
}

void PicturesTest::backgroundRowsAndSteps()
{
    const QImage image(":/pictures/background.png");
    QVERIFY(greysOnly(image));
    // Each row must equal row 0 pixel for pixel, so the picture is a horizontal gradient only.
    for (int y = 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == image.pixel(x, 0), qPrintable(QString("x %1, y %2").arg(x).arg(y)));

    // Through all 256 levels, one at a time, in runs of two or three columns between the ends.
    int runStart = 0;
    for (int x = 1; x < image.width(); ++x) {
        // The level may only stay the same or fall by one from left to right.
        const int step = level(image, x - 1, 0) - level(image, x, 0);
        QVERIFY2(step == 0 || step == 1, qPrintable(QString("x %1").arg(x)));
        if (step == 1) {
            // The first step, at column 4, only marks a start, because the white run before it is
            // four columns long. The black run after the last step at 714 is never measured, since
            // no step follows it.
            if (runStart > 0)
                QVERIFY2(x - runStart == 2 || x - runStart == 3, qPrintable(QString("x %1").arg(x)));
            runStart = x;
        }
    }
}

void PicturesTest::buttonImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("whiteGround");
    QTest::addColumn<QRect>("letters");
    // QRect built from two points includes both corners, so the letters of Encrypt span columns 8
    // to 136 and rows 11 to 37.
    QTest::newRow("encrypt") << ":/pictures/encrypt.png" << true << QRect(QPoint(8, 11), QPoint(136, 37));
    QTest::newRow("decrypt") << ":/pictures/decrypt.png" << false << QRect(QPoint(12, 11), QPoint(140, 36));
}

void PicturesTest::buttonImage()
{
    QFETCH(QString, path);
    QFETCH(bool, whiteGround);
    QFETCH(QRect, letters);
    const QImage image(path);
    QVERIFY(greysOnly(image));

    const int ground = whiteGround ? 255 : 0;
    // Columns 153 and 44 are the last column and row of a 154 by 45 image.
    for (const QPoint corner : {QPoint(0, 0), QPoint(153, 0), QPoint(0, 44), QPoint(153, 44)})
        QCOMPARE(level(image, corner.x(), corner.y()), ground);

    // The letters fill their columns and rows to within a pixel of the antialiased edges.
    const QRect box = letterBox(image, whiteGround);
    // Every strong pixel must lie inside the expected letter area.
    QVERIFY2(letters.contains(box), qPrintable(QString("letters at %1,%2 to %3,%4")
                                                   .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
    // Left, right and bottom may fall short by one pixel for antialiasing, but the top row must
    // match exactly.
    QVERIFY(box.left() <= letters.left() + 1);
    QVERIFY(box.right() >= letters.right() - 1);
    QCOMPARE(box.top(), letters.top());
    QVERIFY(box.bottom() >= letters.bottom() - 1);
}

void PicturesTest::encryptStripesAlternate()
{
    // Dark stripes take every second column; the columns between stay mid grey.
    const QImage image(":/pictures/encrypt.png");
    // Records whether dark pixels fall in even or odd columns; a single parity means the stripes
    // alternate.
    QSet<int> darkParities;
    int darkPixels = 0;
    int midGreyPixels = 0;
    for (int y = 11; y <= 37; ++y)
        for (int x = 8; x <= 136; ++x) {
            const int v = level(image, x, y);
            // A level of 64 or below counts as a dark stripe.
            if (v <= 64) {
                darkParities.insert(x % 2);
                ++darkPixels;
            } else if (std::abs(v - 128) <= 2 && std::abs(level(image, x - 1, y) - level(image, x + 1, y)) <= 2
                       && level(image, x - 1, y) <= 64) {
                // A mid-grey pixel counts only between two dark neighbours of nearly equal level.
                // x - 1 and x + 1 stay inside the 154-pixel width because x runs from 8 to 136.
                ++midGreyPixels;
            }
        }
    QCOMPARE(darkParities.size(), 1);
    QVERIFY(darkPixels > 200);
    QVERIFY2(midGreyPixels > 50, qPrintable(QString::number(midGreyPixels)));
}

void PicturesTest::encryptMetalShading_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("darkest");
    QTest::addColumn<int>("lightest");
    QTest::newRow("top of the letters: black") << 11 << 0 << 10;
    QTest::newRow("a little above the middle: mid grey") << 19 << 100 << 140;
    QTest::newRow("just below the middle: near black") << 22 << 0 << 30;
    QTest::newRow("towards the baseline: dark grey") << 32 << 40 << 110;
    QTest::newRow("descender: black") << 35 << 0 << 10;
}

void PicturesTest::encryptMetalShading()
{
    QFETCH(int, row);
    QFETCH(int, darkest);
    QFETCH(int, lightest);
    // Takes the darkest pixel of the row, which is the stripe's level there.
    const int stripe = strongestLevel(QImage(":/pictures/encrypt.png"), row, true);
    QVERIFY2(stripe >= darkest && stripe <= lightest, qPrintable(QString("level %1").arg(stripe)));
}

void PicturesTest::encryptShadowFallsBelow()
{
    // The shadow is darkest and widest below the letters and gone within about 8 pixels.
    const QImage image(":/pictures/encrypt.png");
    // Sums darkness, 255 minus the level, so pure white rows add nothing.
    auto shadowIn = [&](int top, int bottom) {
        int sum = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - level(image, x, y);
        return sum;
    };
    // Rows 5 to 10 lie just above the letters, which start at row 11, and rows 38 to 43 lie just
    // below their bottom at row 37.
    const int above = shadowIn(5, 10);
    const int below = shadowIn(38, 43);
    QVERIFY(above > 0);
    QVERIFY2(below > 2 * above, qPrintable(QString("above %1, below %2").arg(above).arg(below)));
    // The top three rows must be untouched white.
    QCOMPARE(shadowIn(0, 2), 0);
    // Columns 0, 1, 145 and 153 must stay white in every row.
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, 1, 145, 153})
            QCOMPARE(level(image, x, y), 255);
}

void PicturesTest::decryptComplementsEncrypt()
{
    // Row by row the light stripes of Decrypt are the negatives of the dark stripes of Encrypt.
    const QImage encrypt(":/pictures/encrypt.png");
    const QImage decrypt(":/pictures/decrypt.png");
    for (int y = 11; y <= 35; ++y)
        QCOMPARE(strongestLevel(decrypt, y, false), 255 - strongestLevel(encrypt, y, true));
}

void PicturesTest::icon_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("16") << ":/pictures/icon-16.png";
    QTest::newRow("32") << ":/pictures/icon-32.png";
}

void PicturesTest::icon()
{
    QFETCH(QString, path);
    const QImage image(path);
    // The image is assumed to be square, and the next check confirms it.
    const int size = image.width();
    QCOMPARE(image.height(), size);

    QSet<QRgb> colours;
    int whitePixels = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            // No pixel may be even partly transparent.
            QCOMPARE(qAlpha(pixel), 255);
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            if (border) {
                // The one-pixel frame is a single mid grey.
                QCOMPARE(pixel, qRgb(128, 128, 128));
            } else if (pixel == qRgb(255, 255, 255)) {
                // White appears only in the right half, from column 8 of 16 or column 16 of 32.
                QVERIFY2(x >= size / 2, qPrintable(QString("white at %1,%2").arg(x).arg(y)));
                ++whitePixels;
            } else {
                QCOMPARE(pixel, qRgb(0, 0, 0));
            }
        }
    QVERIFY(colours.size() <= 16);
    // White covers at least a sixteenth of the image: 16 pixels at 16 by 16, 64 at 32 by 32.
    QVERIFY(whitePixels >= size * size / 16);
}

// The images are only loaded and read, so no widgets are needed.
QTEST_GUILESS_MAIN(PicturesTest)
#include "pictures_test.moc"
