// SPDX-License-Identifier: MIT
// Draws Cartivo's banner and icons as 256-colour PNGs, each also at twice the size for screens
// of device pixel ratio 2, and the desktop icon at the sizes of the icon theme; they are
// committed in resources/pictures. From the repository root, after a build, rerun with:
//   cmake --build build --target make_pictures
//   build/tools/pictures/make_pictures resources/pictures
// The banner's script face is Z003 from fonts-urw-base35.

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace {

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Tiny icons are easier to get right pixel by pixel than through a rasteriser.
QImage fromPixelArt(const std::vector<const char*>& rows, const QHash<char, QColor>& palette)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(std::strlen(rows.front()));
    QImage image = transparentImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char key = rows[static_cast<size_t>(y)][x];
            if (key != '.')
                image.setPixelColor(x, y, palette.value(key));
        }
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Colour reduction

struct ColourBox {
    std::vector<std::pair<QRgb, int>> colours; // colour and pixel count
};

int channel(QRgb colour, int index)
{
    switch (index) {
    case 0:
        return qRed(colour);
    case 1:
        return qGreen(colour);
    case 2:
        return qBlue(colour);
    default:
        return qAlpha(colour);
    }
}

int widestChannel(const ColourBox& box, int* range)
{
    int best = 0;
    *range = -1;
    for (int c = 0; c < 4; ++c) {
        int low = 255;
        int high = 0;
        for (const auto& [colour, count] : box.colours) {
            low = std::min(low, channel(colour, c));
            high = std::max(high, channel(colour, c));
        }
        if (high - low > *range) {
            *range = high - low;
            best = c;
        }
    }
    return best;
}

QRgb averageColour(const ColourBox& box)
{
    std::array<double, 4> sum {};
    double total = 0;
    for (const auto& [colour, count] : box.colours) {
        for (int c = 0; c < 4; ++c)
            sum[static_cast<size_t>(c)] += double(channel(colour, c)) * count;
        total += count;
    }
    const auto mean = [&](int c) { return int(std::lround(sum[static_cast<size_t>(c)] / total)); };
    return qRgba(mean(0), mean(1), mean(2), mean(3));
}

// Median cut: good enough for smooth gradients, and deterministic from run to run.
QList<QRgb> medianCut(const QHash<QRgb, int>& histogram, int maxColours)
{
    std::vector<ColourBox> boxes(1);
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        boxes[0].colours.emplace_back(it.key(), it.value());
    std::sort(boxes[0].colours.begin(), boxes[0].colours.end());

    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose spread, weighted by how many pixels it covers, is largest.
        size_t chosen = boxes.size();
        double bestScore = 0;
        int chosenChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2)
                continue;
            int range = 0;
            const int c = widestChannel(boxes[i], &range);
            double pixels = 0;
            for (const auto& entry : boxes[i].colours)
                pixels += entry.second;
            const double score = range * std::sqrt(pixels);
            if (score > bestScore) {
                bestScore = score;
                chosen = i;
                chosenChannel = c;
            }
        }
        if (chosen == boxes.size())
            break;

        auto& colours = boxes[chosen].colours;
        std::sort(colours.begin(), colours.end(), [&](const auto& a, const auto& b) {
            return channel(a.first, chosenChannel) < channel(b.first, chosenChannel);
        });
        double total = 0;
        for (const auto& entry : colours)
            total += entry.second;
        double running = 0;
        size_t split = 1;
        for (size_t i = 0; i + 1 < colours.size(); ++i) {
            running += colours[i].second;
            split = i + 1;
            if (running >= total / 2)
                break;
        }
        ColourBox upper;
        upper.colours.assign(colours.begin() + static_cast<std::ptrdiff_t>(split), colours.end());
        colours.resize(split);
        boxes.push_back(std::move(upper));
    }

    QList<QRgb> table;
    for (const auto& box : boxes)
        table.append(averageColour(box));
    return table;
}

int nearestIndex(QRgb colour, const QList<QRgb>& table)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < table.size(); ++i) {
        int distance = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = channel(colour, c) - channel(table[i], c);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Fully transparent pixels all share index 0, so the background stays exactly clear.
QImage toIndexed(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> histogram;
    bool hasClear = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                hasClear = true;
            else
                ++histogram[pixel];
        }
    }

    const int room = hasClear ? 255 : 256;
    QList<QRgb> table;
    if (hasClear)
        table.append(qRgba(0, 0, 0, 0));
    if (histogram.size() <= room) {
        QList<QRgb> colours = histogram.keys();
        std::sort(colours.begin(), colours.end());
        table.append(colours);
    } else {
        table.append(medianCut(histogram, room));
    }

    const QList<QRgb> opaquePart = table.mid(hasClear ? 1 : 0);
    QHash<QRgb, int> lookup;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            int index = 0;
            if (qAlpha(pixel) != 0) {
                auto it = lookup.find(pixel);
                if (it == lookup.end())
                    it = lookup.insert(pixel, nearestIndex(pixel, opaquePart) + (hasClear ? 1 : 0));
                index = it.value();
            }
            indexed.setPixel(x, y, static_cast<uint>(index));
        }
    }
    return indexed;
}

// ---------------------------------------------------------------------------------------------
// Banner

QFont findFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (!QFontInfo(font).family().startsWith(family))
        QTextStream(stderr) << "warning: font \"" << family << "\" not found, using \""
                            << QFontInfo(font).family() << "\"\n";
    return font;
}

void drawRays(QPainter& painter, const QSize& size, const QPointF& centre)
{
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(255, 128, 0));

    constexpr int rayCount = 28;
    constexpr double reach = 400;
    const double radius = std::hypot(std::max(centre.x(), size.width() - centre.x()),
        std::max(centre.y(), size.height() - centre.y()));

    QRadialGradient deep(centre, radius);
    deep.setColorAt(0.0, QColor(255, 255, 170));
    deep.setColorAt(0.25, QColor(255, 220, 30));
    deep.setColorAt(0.65, QColor(255, 150, 0));
    deep.setColorAt(1.0, QColor(255, 128, 0));

    QRadialGradient light(centre, radius);
    light.setColorAt(0.0, QColor(255, 255, 210));
    light.setColorAt(0.25, QColor(255, 246, 90));
    light.setColorAt(0.65, QColor(255, 212, 40));
    light.setColorAt(1.0, QColor(255, 188, 0));

    painter.setPen(Qt::NoPen);
    for (int i = 0; i < rayCount; ++i) {
        const double from = 2 * std::numbers::pi * i / rayCount;
        const double to = 2 * std::numbers::pi * (i + 1) / rayCount;
        QPainterPath wedge(centre);
        wedge.lineTo(centre + reach * QPointF(std::cos(from), std::sin(from)));
        wedge.lineTo(centre + reach * QPointF(std::cos(to), std::sin(to)));
        wedge.closeSubpath();
        painter.setBrush(i % 2 == 0 ? QBrush(deep) : QBrush(light));
        painter.drawPath(wedge);
    }
}

void drawTagline(QPainter& painter, int width)
{
    const QString text = QStringLiteral("Mensagens e pensamentos para todas as ocasiões");
    int pixelSize = 16;
    QFont font = findFont(QStringLiteral("Liberation Sans"), pixelSize, true);
    while (pixelSize > 9 && QFontMetrics(font).horizontalAdvance(text) > width - 8) {
        --pixelSize;
        font.setPixelSize(pixelSize);
    }
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int x = (width - metrics.horizontalAdvance(text)) / 2;
    const int baseline = 3 + metrics.ascent();

    // A one-pixel ring of dark copies keeps the white letters readable on any ray colour.
    painter.setPen(QColor(110, 30, 0));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                painter.drawText(x + dx, baseline + dy, text);
        }
    }
    painter.setPen(Qt::white);
    painter.drawText(x, baseline, text);
}

void drawTitle(QPainter& painter, const QRectF& area)
{
    const QString text = QStringLiteral("Cartivo");
    QPainterPath path;
    path.addText(0, 0, findFont(QStringLiteral("Z003"), 100, false), text);

    // Scale the glyphs to the wanted ink height rather than trusting the font's em size.
    const QRectF ink = path.boundingRect();
    const double scale = std::min(area.height() / ink.height(), area.width() / ink.width());
    QTransform transform;
    transform.translate(area.center().x(), area.center().y());
    transform.scale(scale, scale);
    transform.translate(-ink.center().x(), -ink.center().y());
    path = transform.map(path);

    painter.setPen(Qt::NoPen);
    // Several faint offset copies make a soft drop shadow without a blur filter.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            painter.setBrush(QColor(120, 40, 0, 45));
            painter.drawPath(path.translated(3 + dx, 3 + dy));
        }
    }
    painter.setPen(QPen(QColor(150, 60, 0), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 248, 220));
    painter.drawPath(path);
}

// The 2x banner is the same drawing on a finer grid, so its rays, letters and gradients are
// rendered, not enlarged.
QImage banner(int scale)
{
    const QSize size(350, 110);
    QImage image(size * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (scale != 1)
        painter.scale(scale, scale);
    drawRays(painter, size, QPointF(200, 60));
    drawTagline(painter, size.width());
    drawTitle(painter, QRectF(30, 30, 290, 64));
    painter.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// Icons

// The floppy is laid out on a 32-unit grid and drawn at each size: edges are snapped to that
// size's pixels, thin rims stay a few pixels wide instead of growing with the icon, and above
// 32 pixels the cut corner is smoothed. At 32 it is the pixel-exact original.
QImage floppyIcon(int size)
{
    QImage image = transparentImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, size > 32);
    painter.setPen(Qt::NoPen);

    const double u = size / 32.0;
    const double t = std::max(1L, std::lround(size / 48.0)); // rim width in pixels
    const auto px = [](double v) { return int(std::lround(v)); };
    const auto box = [&](double left, double top, double right, double bottom) {
        const int x = px(left);
        const int y = px(top);
        return QRect(x, y, std::max(1, px(right) - x), std::max(1, px(bottom) - y));
    };
    const auto fill = [&](double left, double top, double right, double bottom, QColor colour) {
        painter.fillRect(box(left, top, right, bottom), colour);
    };
    const auto polygon = [&](std::initializer_list<QPointF> points, QColor colour) {
        QPolygonF shape;
        for (const QPointF& p : points)
            shape << (size > 32 ? p : QPointF(px(p.x()), px(p.y())));
        painter.setBrush(colour);
        painter.drawPolygon(shape);
    };

    const QColor outline(0, 0, 80);
    const QColor body(0, 64, 200);
    const QColor bodyLight(64, 128, 255);
    const QColor bodyDark(0, 32, 136);

    // Body with the cut corner at the top right.
    const double lo = 1 * u;
    const double hi = 30 * u;
    polygon({ { lo, lo }, { 27 * u, lo }, { hi, 4 * u }, { hi, hi }, { lo, hi } }, outline);
    polygon({ { lo + t, lo + t }, { 27 * u - t, lo + t }, { hi - t, 4 * u + t }, { hi - t, hi - t },
                { lo + t, hi - t } },
        body);
    fill(lo + t, lo + t, lo + 2 * t, hi - t, bodyLight);
    fill(lo + t, lo + t, 27 * u - t, lo + 2 * t, bodyLight);
    fill(hi - t, 4 * u + t, hi, hi, bodyDark);
    fill(lo + t, hi - t, hi, hi, bodyDark);

    // Metal shutter with its reading slot.
    const double shutterLeft = 8 * u;
    const double shutterRight = 24 * u;
    const double shutterBottom = 12 * u;
    fill(shutterLeft, lo, shutterRight, shutterBottom, QColor(64, 64, 72));
    fill(shutterLeft + t, lo, shutterRight - t, shutterBottom - t, QColor(200, 200, 208));
    fill(shutterLeft + t, lo, shutterRight - t, lo + t, QColor(236, 236, 244));
    fill(shutterLeft + t, lo, shutterLeft + 2 * t, shutterBottom - t, QColor(236, 236, 244));
    fill(shutterRight - 2 * t, lo + t, shutterRight - t, shutterBottom - t, QColor(140, 140, 150));
    fill(17 * u, 3 * u, 20 * u, 9 * u, QColor(40, 40, 48));

    // Label: white paper with a cyan band and a few written lines, fewer on the small sizes.
    fill(5 * u, 15 * u, 27 * u, hi, outline);
    fill(5 * u + t, 15 * u + t, 27 * u - t, hi, Qt::white);
    fill(5 * u + t, 15 * u + t, 27 * u - t, 18 * u + t, QColor(0, 220, 255));
    const QColor ink(110, 170, 220);
    if (size >= 24)
        fill(8 * u, 21 * u, 23 * u, 21 * u + t, ink);
    fill(8 * u, 24 * u, 20 * u, 24 * u + t, ink);
    if (size >= 24)
        fill(8 * u, 27 * u, 22 * u, 27 * u + t, ink);

    // Write-protect window.
    fill(3 * u, 26 * u, 5 * u, 28 * u, QColor(16, 16, 24));
    painter.end();
    return image;
}

QImage arrowRight()
{
    return fromPixelArt(
        {
            "................",
            "........K.......",
            "........KK......",
            "........KYK.....",
            "........KYYK....",
            ".KKKKKKKKYYYK...",
            ".KYYYYYYYYYYYK..",
            ".KYYYYYYYYYYYYK.",
            ".KYYYYYYYYYYYYK.",
            ".KYYYYYYYYYYYK..",
            ".KKKKKKKKYYYK...",
            "........KYYK....",
            "........KYK.....",
            "........KK......",
            "........K.......",
            "................",
        },
        { { 'K', QColor(0, 0, 0) }, { 'Y', QColor(255, 255, 0) } });
}

const QHash<char, QColor>& folderPalette()
{
    static const QHash<char, QColor> palette {
        { 'K', QColor(72, 48, 0) },
        { 'Y', QColor(255, 216, 64) },
        { 'H', QColor(255, 248, 176) },
        { 'S', QColor(200, 144, 16) },
    };
    return palette;
}

QImage folderClosed()
{
    return fromPixelArt(
        {
            "..............",
            "..............",
            ".KKKK.........",
            "KHHHHK........",
            "KHYYYYKKKKKKK.",
            "KHHHHHHHHHHHHK",
            "KHYYYYYYYYYYSK",
            "KHYYYYYYYYYYSK",
            "KHYYYYYYYYYYSK",
            "KHYYYYYYYYYYSK",
            "KHYYYYYYYYYYSK",
            "KSSSSSSSSSSSSK",
            ".KKKKKKKKKKKK.",
            "..............",
        },
        folderPalette());
}

QImage folderOpen()
{
    return fromPixelArt(
        {
            "..............",
            "..............",
            ".KKKK.........",
            "KHHHHK........",
            "KHYYYYKKKKKK..",
            "KHSSSSSSSSSK..",
            "KHSKKKKKKKKKKK",
            "KHKHHHHHHHHHHK",
            "KHKHYYYYYYYYK.",
            "KKHYYYYYYYYYK.",
            "KKHYYYYYYYYK..",
            "KHYYYYYYYYSK..",
            "KKKKKKKKKKK...",
            "..............",
        },
        folderPalette());
}

QImage leaf()
{
    return fromPixelArt(
        {
            ".KKKKKKKK.....",
            ".KWWWWWWKK....",
            ".KWWWWWWKLK...",
            ".KWWWWWWKLLK..",
            ".KWWWWWWKKKKK.",
            ".KWWWWWWWWWGK.",
            ".KWWWWWWWWWGK.",
            ".KWWWWWWWWWGK.",
            ".KWWWWWWWWWGK.",
            ".KWWWWWWWWWGK.",
            ".KWWWWWWWWWGK.",
            ".KWWWWWWWWWGK.",
            ".KGGGGGGGGGGK.",
            ".KKKKKKKKKKKK.",
        },
        {
            { 'K', QColor(0, 0, 0) },
            { 'W', QColor(255, 255, 255) },
            { 'L', QColor(208, 208, 208) },
            { 'G', QColor(160, 160, 160) },
        });
}

// The OK button's glyph: a green check mark with a dark edge.
QImage checkMark()
{
    return fromPixelArt(
        {
            "................",
            "................",
            "............D...",
            "...........DGD..",
            "..........DGGD..",
            ".........DGGD...",
            "..D.....DGGD....",
            ".DGD...DGGD.....",
            ".DGGD.DGGD......",
            "..DGGDGGD.......",
            "...DGGGD........",
            "....DGD.........",
            ".....D..........",
            "................",
            "................",
            "................",
        },
        { { 'D', QColor(0, 64, 0) }, { 'G', QColor(0, 160, 0) } });
}

// ---------------------------------------------------------------------------------------------
// The small pictures at 2x: the shapes of the pixel art above as outlines through its pixel
// centres, drawn on the doubled grid, so slants and curves come out smooth instead of stepped.

QImage drawnAt2x(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image = transparentImage(size.width() * 2, size.height() * 2);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    draw(painter);
    painter.end();
    return image;
}

void outlined(QPainter& painter, const QPolygonF& shape, QColor fill, QColor edge)
{
    painter.setBrush(fill);
    painter.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolygon(shape);
}

void line(QPainter& painter, QColor colour, std::initializer_list<QPointF> points)
{
    painter.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygonF(points));
}

QImage arrowRight2x()
{
    return drawnAt2x(QSize(16, 16), [](QPainter& painter) {
        outlined(painter,
            QPolygonF({ { 1.5, 5.5 }, { 8.5, 5.5 }, { 8.5, 1.5 }, { 14.5, 7.5 }, { 14.5, 8.5 },
                { 8.5, 14.5 }, { 8.5, 10.5 }, { 1.5, 10.5 } }),
            QColor(255, 255, 0), QColor(0, 0, 0));
    });
}

QImage folderClosed2x()
{
    const QHash<char, QColor>& c = folderPalette();
    return drawnAt2x(QSize(14, 14), [&](QPainter& painter) {
        outlined(painter,
            QPolygonF({ { 0.5, 3.5 }, { 1.5, 2.5 }, { 4.5, 2.5 }, { 6.5, 4.5 }, { 12.5, 4.5 },
                { 13.5, 5.5 }, { 13.5, 11.5 }, { 12.5, 12.5 }, { 1.5, 12.5 }, { 0.5, 11.5 } }),
            c['Y'], c['K']);
        line(painter, c['H'], { { 1.5, 11 }, { 1.5, 3.5 }, { 4.5, 3.5 } });
        line(painter, c['H'], { { 1.5, 5.5 }, { 13, 5.5 } });
        line(painter, c['S'], { { 12.5, 6 }, { 12.5, 11.5 }, { 1, 11.5 } });
    });
}

QImage folderOpen2x()
{
    const QHash<char, QColor>& c = folderPalette();
    return drawnAt2x(QSize(14, 14), [&](QPainter& painter) {
        // The back of the folder, then its front flap tilted open over it.
        outlined(painter,
            QPolygonF({ { 0.5, 12.5 }, { 0.5, 3.5 }, { 1.5, 2.5 }, { 4.5, 2.5 }, { 6.5, 4.5 },
                { 11.5, 4.5 }, { 11.5, 6.5 } }),
            c['S'], c['K']);
        line(painter, c['H'], { { 1.5, 11.5 }, { 1.5, 3.5 }, { 4.5, 3.5 } });
        outlined(painter, QPolygonF({ { 3.5, 6.5 }, { 13.5, 6.5 }, { 10.5, 12.5 }, { 0.5, 12.5 } }),
            c['Y'], c['K']);
        line(painter, c['H'], { { 4, 7.5 }, { 12.5, 7.5 } });
        line(painter, c['S'], { { 9.9, 11.5 }, { 1.5, 11.5 } });
    });
}

QImage leaf2x()
{
    return drawnAt2x(QSize(14, 14), [](QPainter& painter) {
        const QColor black(0, 0, 0);
        outlined(painter,
            QPolygonF({ { 1.5, 0.5 }, { 8.5, 0.5 }, { 12.5, 4.5 }, { 12.5, 13.5 }, { 1.5, 13.5 } }),
            QColor(255, 255, 255), black);
        line(painter, QColor(160, 160, 160), { { 11.5, 5 }, { 11.5, 12.5 }, { 2, 12.5 } });
        outlined(painter, QPolygonF({ { 8.5, 0.5 }, { 8.5, 4.5 }, { 12.5, 4.5 } }),
            QColor(208, 208, 208), black);
    });
}

QImage checkMark2x()
{
    return drawnAt2x(QSize(16, 16), [](QPainter& painter) {
        const QPolygonF stroke({ { 2.4, 7.4 }, { 5.5, 10.5 }, { 12.4, 3.6 } });
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 64, 0), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(stroke);
        painter.setPen(QPen(QColor(0, 160, 0), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(stroke);
    });
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (!toIndexed(image).save(path, "PNG")) {
        QTextStream(stderr) << "error: could not write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        QTextStream(stderr) << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        QTextStream(stderr) << "error: no such folder " << folder.path() << '\n';
        return 1;
    }

    // Qt picks a "name@2x.png" beside "name.png" on screens of device pixel ratio 2.
    const QImage right = arrowRight();
    const QImage right2x = arrowRight2x();
    const std::vector<std::pair<QString, QImage>> pictures {
        { QStringLiteral("banner.png"), banner(1) },
        { QStringLiteral("banner@2x.png"), banner(2) },
        { QStringLiteral("icon.png"), floppyIcon(32) },
        { QStringLiteral("icon@2x.png"), floppyIcon(64) },
        { QStringLiteral("arrow_left.png"), right.mirrored(true, false) },
        { QStringLiteral("arrow_left@2x.png"), right2x.mirrored(true, false) },
        { QStringLiteral("arrow_right.png"), right },
        { QStringLiteral("arrow_right@2x.png"), right2x },
        { QStringLiteral("folder_open.png"), folderOpen() },
        { QStringLiteral("folder_open@2x.png"), folderOpen2x() },
        { QStringLiteral("folder_closed.png"), folderClosed() },
        { QStringLiteral("folder_closed@2x.png"), folderClosed2x() },
        { QStringLiteral("leaf.png"), leaf() },
        { QStringLiteral("leaf@2x.png"), leaf2x() },
        { QStringLiteral("check.png"), checkMark() },
        { QStringLiteral("check@2x.png"), checkMark2x() },
    };
    bool ok = true;
    for (const auto& [name, image] : pictures)
        ok &= save(image, folder, name);
    // The desktop's icon theme wants the floppy at these sizes too; 32 and 64 are above.
    for (int size : { 16, 24, 48, 128, 256 })
        ok &= save(floppyIcon(size), folder, QStringLiteral("icon_%1.png").arg(size));
    return ok ? 0 : 1;
}
