// The form image of a layout: kept in the print settings file, loaded from a
// PNG, a JPEG or a one-page PDF, and placed on the sheet.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "CIniFile.h"
#include "Cp932.h"
#include "FormImage.h"
#include "TestUtil.h"

namespace {

using 点 = 様式画像::対応点;

QString makePdf(const QString& path, int pages, QPageSize size = QPageSize(QPageSize::A4)) {
    QPdfWriter w(path);
    w.setPageSize(size);
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
        if (i) w.newPage();
        p.drawRect(500, 500, 2000, 2000);
    }
    return path;
}

QString makeImage(const QString& path, const char* format) {
    QImage image(300, 420, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(path, format);
    return path;
}

}  // namespace

TEST(FormImage, KeptBesideTheItemsAndFoundAgainWhenTheFilesMoveTogether) {
    QTemporaryDir dir;
    const QString ini = copyFixture(dir, QStringLiteral("印刷設定.ini"));
    const QByteArray before = readBytes(ini);
    const QString png = makeImage(dir.filePath(QStringLiteral("様式2裏.png")), "PNG");
    CIniFile file;
    file.setFile(ini);

    様式画像 image;
    image.パス = png;
    image.方法 = 様式画像::合わせ方::二点;
    image.点1 = 点{{12.5, 40}, {850.5, 1134}};
    image.点2 = 点{{280, 400.25}, {11055, 15876}};
    QString why;
    ASSERT_TRUE(様式画像保存(file, 印刷パターン::様式2裏, image, &why)) << why.toStdString();

    // The items' lines are as they were; the image is told relative to the file.
    const QByteArray after = readBytes(ini);
    EXPECT_TRUE(after.startsWith(before.trimmed()));
    EXPECT_TRUE(after.contains(*cp932::encode(u"様式2裏_File=様式2裏.png")));
    EXPECT_TRUE(after.contains(*cp932::encode(u"様式2裏_点1=12.5,40,850.5,1134")));
    const auto back = 様式画像読込み(file, 印刷パターン::様式2裏, &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(*back, image);
    EXPECT_FALSE(様式画像読込み(file, 印刷パターン::様式1, &why)->有り());

    // Both files copied to another folder: the copy finds its own image.
    QTemporaryDir other;
    writeBytes(other.filePath(QStringLiteral("印刷設定.ini")), after);
    CIniFile copied;
    copied.setFile(other.filePath(QStringLiteral("印刷設定.ini")));
    EXPECT_EQ(様式画像読込み(copied, 印刷パターン::様式2裏, &why)->パス,
              other.filePath(QStringLiteral("様式2裏.png")));

    // Fitted to the whole sheet instead, the points are gone: the file reads
    // as a whole-sheet fit.
    image.方法 = 様式画像::合わせ方::用紙全体;
    ASSERT_TRUE(様式画像保存(file, 印刷パターン::様式2裏, image, &why)) << why.toStdString();
    EXPECT_TRUE(readBytes(ini).contains(*cp932::encode(u"様式2裏_点1=\r\n")));
    EXPECT_EQ(様式画像読込み(file, 印刷パターン::様式2裏, &why)->方法,
              様式画像::合わせ方::用紙全体);

    // Taking the image away empties its keys.
    ASSERT_TRUE(様式画像保存(file, 印刷パターン::様式2裏, 様式画像{}, &why));
    EXPECT_FALSE(様式画像読込み(file, 印刷パターン::様式2裏, &why)->有り());
}

// The current forms are other sheets: each of their layouts keeps a scan of
// its own under its own keys, and a 平成 scan never stands in for one.
TEST(FormImage, EachLayoutOfTheCurrentFormsHasKeysOfItsOwn) {
    QTemporaryDir dir;
    const QString ini = copyFixture(dir, QStringLiteral("印刷設定.ini"));
    CIniFile file;
    file.setFile(ini);
    const 印刷パターン patterns[] = {印刷パターン::様式1, 印刷パターン::様式2表,
                                     印刷パターン::様式2裏};
    const QString 平成 = makeImage(dir.filePath(QStringLiteral("平成.png")), "PNG");
    const QString 令和 = makeImage(dir.filePath(QStringLiteral("令和.png")), "PNG");
    QString why;
    for (const 印刷パターン p : patterns) {
        様式画像 old;
        old.パス = 平成;
        ASSERT_TRUE(様式画像保存(file, p, old, &why)) << why.toStdString();
    }
    const QByteArray heisei = readBytes(ini);
    for (const 印刷パターン p : patterns)
        EXPECT_FALSE(様式画像読込み(file, p, &why, 記録版::令和)->有り())
            << 様式名(p).toStdString();

    struct Case {
        印刷パターン pattern;
        const char16_t* key;
    };
    const Case cases[] = {{印刷パターン::様式1, u"令和様式1_File=令和.png"},
                          {印刷パターン::様式2表, u"令和様式2表_File=令和.png"},
                          {印刷パターン::様式2裏, u"令和様式2裏_File=令和.png"}};
    for (const Case& c : cases) {
        様式画像 image;
        image.パス = 令和;
        image.方法 = 様式画像::合わせ方::二点;
        image.点1 = 点{{10, 20}, {500, 600}};
        image.点2 = 点{{200, 300}, {9000, 14000}};
        ASSERT_TRUE(様式画像保存(file, c.pattern, image, &why, 記録版::令和)) << why.toStdString();
        EXPECT_TRUE(readBytes(ini).contains(*cp932::encode(QString::fromUtf16(c.key))));
        EXPECT_EQ(*様式画像読込み(file, c.pattern, &why, 記録版::令和), image);
        EXPECT_EQ(様式画像読込み(file, c.pattern, &why)->パス, 平成);
        EXPECT_EQ(様式画像読込み(file, c.pattern, &why)->方法, 様式画像::合わせ方::用紙全体);
    }
    // The 平成 keys' lines are byte for byte as they were.
    for (const QByteArray& line : heisei.split('\n'))
        EXPECT_TRUE(readBytes(ini).contains(line)) << line.constData();
    // A PDF saved over any of the six scans is refused by name.
    const auto guarded = 様式画像の保護ファイル(file);
    ASSERT_EQ(guarded.size(), 6u);
    EXPECT_EQ(guarded[3].名前, QStringLiteral("令和様式1の様式の画像"));
    EXPECT_EQ(guarded[3].パス, 令和);

    // Taking one away leaves the others, and the 平成 one of its layout.
    ASSERT_TRUE(様式画像保存(file, 印刷パターン::様式1, 様式画像{}, &why, 記録版::令和));
    EXPECT_FALSE(様式画像読込み(file, 印刷パターン::様式1, &why, 記録版::令和)->有り());
    EXPECT_TRUE(様式画像読込み(file, 印刷パターン::様式1, &why)->有り());
    EXPECT_TRUE(様式画像読込み(file, 印刷パターン::様式2表, &why, 記録版::令和)->有り());
}

TEST(FormImage, APathTheFileCannotHoldOrPointsThatCoincideAreRefusedAndNothingIsWritten) {
    QTemporaryDir dir;
    const QString ini = copyFixture(dir, QStringLiteral("印刷設定.ini"));
    const QByteArray before = readBytes(ini);
    CIniFile file;
    file.setFile(ini);
    様式画像 outside;
    outside.パス = dir.filePath(QStringLiteral("𠮷野様式.png"));
    様式画像 same;
    same.パス = dir.filePath(QStringLiteral("様式1.png"));
    same.方法 = 様式画像::合わせ方::二点;
    same.点1 = same.点2 = 点{{10, 10}, {567, 567}};
    for (const auto& [image, says] :
         {std::pair{outside, QStringLiteral("𠮷")}, std::pair{same, QStringLiteral("重なって")}}) {
        QString why;
        EXPECT_FALSE(様式画像保存(file, 印刷パターン::様式1, image, &why));
        EXPECT_TRUE(why.contains(says)) << why.toStdString();
        EXPECT_EQ(readBytes(ini), before);
    }
    // A hand-edited point that is no number is reported when read.
    writeBytes(ini, before + *cp932::encode(u"\r\n[様式画像]\r\n"
                                            u"様式1_File=a.png\r\n"
                                            u"様式1_合わせ方=2点\r\n"
                                            u"様式1_点1=1,2,3\r\n"));
    QString why;
    EXPECT_FALSE(様式画像読込み(file, 印刷パターン::様式1, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("様式1_点1"))) << why.toStdString();
}

TEST(FormImage, LoadsAPngAJpegAndAOnePagePdfAndRefusesTheRest) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("text.png"), "not an image");
    {
        QFile huge(dir.filePath("huge.png"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize((qint64(256) << 20) + 1));
    }
    struct 例 {
        QString path;
        bool loads;
        QString says;
    };
    const 例 cases[] = {
        {makeImage(dir.filePath("form.png"), "PNG"), true, {}},
        {makeImage(dir.filePath("form.jpg"), "JPEG"), true, {}},
        {makePdf(dir.filePath("form.pdf"), 1), true, {}},
        {makePdf(dir.filePath("two.pdf"), 2), false, QStringLiteral("2ページのPDF")},
        {dir.filePath("text.png"), false, QStringLiteral("画像として読めません")},
        {dir.filePath("missing.png"), false, QStringLiteral("読み込めません")},
        {dir.filePath("huge.png"), false, QStringLiteral("ファイルが大きすぎます")},
        {QStringLiteral("/proc/self/pagemap"), false, QStringLiteral("終わりのないファイル")},
    };
    for (const 例& c : cases) {
        QString why;
        const auto image = 様式画像ファイル読込み(c.path, &why);
        EXPECT_EQ(image.has_value(), c.loads) << c.path.toStdString() << why.toStdString();
        if (!c.loads) {
            EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
            // Qt's own reason comes in Japanese too, not as "Unable to read image data".
            EXPECT_FALSE(
                QString(why).remove(c.path).contains(QRegularExpression("[A-Za-z]+ [A-Za-z]+")))
                << why.toStdString();
        }
    }
    // A PDF page is rendered at the stated resolution: an A4 page at 200 dpi.
    QString why;
    const auto pdf = 様式画像ファイル読込み(dir.filePath("form.pdf"), &why);
    EXPECT_NEAR(pdf->width(), 210 / 25.4 * PDF画像解像度, 2);
    EXPECT_NEAR(pdf->height(), 297 / 25.4 * PDF画像解像度, 2);
}

// A 600 dpi scan of the A4 sheet is more than Qt reads whole by default: it
// is read at half its size, and points on it still count in its own pixels.
// A PDF whose page is no sheet of paper is refused with its size.
TEST(FormImage, ABigScanIsReadSmallerAndAnAbsurdPdfPageIsRefused) {
    QTemporaryDir dir;
    const QString scan = dir.filePath("600dpi.jpg");
    {
        QImage image(4961, 7016, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(scan, "JPEG", 50));
    }
    QString why;
    const auto read = 様式画像表示用読込み(scan, &why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_EQ(read->元の大きさ, QSizeF(4961, 7016));
    EXPECT_LE(double(read->画像.width()) * read->画像.height(), 表示用最大画素数);
    EXPECT_NEAR(read->元の画素へ().map(QPointF(read->画像.width(), read->画像.height())).x(), 4961,
                2);
    EXPECT_TRUE(様式画像ファイル読込み(scan, &why)) << why.toStdString();
    様式画像 setting;
    setting.パス = scan;
    const auto print = 印刷用画像読込み(setting, &why);
    ASSERT_TRUE(print) << why.toStdString();
    EXPECT_NEAR(print->用紙へ.map(QPointF(print->画像.width(), 0)).x(), A4用紙().width(), 3);

    for (const auto& [name, size] :
         {std::pair{"huge.pdf", QSizeF(3000, 3000)}, std::pair{"tiny.pdf", QSizeF(20, 20)}}) {
        const QString pdf = makePdf(dir.filePath(name), 1, QPageSize(size, QPageSize::Millimeter));
        why.clear();
        EXPECT_FALSE(様式画像ファイル読込み(pdf, &why)) << name;
        EXPECT_TRUE(
            why.contains(QStringLiteral("PDFのページの大きさ（%1 × %1 mm）").arg(size.width())))
            << why.toStdString();
        setting.パス = pdf;
        EXPECT_FALSE(印刷用画像読込み(setting, &why)) << name;
    }
}

TEST(FormImage, TwoPointsPlaceAScaledAndTurnedScanAndAWholePageFillsTheSheet) {
    様式画像 image;
    image.パス = QStringLiteral("/x.png");
    image.方法 = 様式画像::合わせ方::二点;
    // A scan at 150 dpi, turned by a little: the points land where they are
    // said to, and a third point on the same scan follows the same turn.
    const double twipsPerPixel = 1440.0 / 150, turn = 0.01;
    const auto onSheet = [&](QPointF px) {
        const QPointF s = px * twipsPerPixel;
        return QPointF(s.x() * std::cos(turn) - s.y() * std::sin(turn) + 300,
                       s.x() * std::sin(turn) + s.y() * std::cos(turn) + 200);
    };
    image.点1 = 点{{100, 120}, onSheet({100, 120})};
    image.点2 = 点{{1100, 1600}, onSheet({1100, 1600})};
    const auto t = 画像から用紙(image, QSizeF(1240, 1754));
    ASSERT_TRUE(t);
    for (QPointF px : {QPointF(100, 120), QPointF(1100, 1600), QPointF(1200, 30)}) {
        EXPECT_NEAR(t->map(px).x(), onSheet(px).x(), 1e-6);
        EXPECT_NEAR(t->map(px).y(), onSheet(px).y(), 1e-6);
    }
    image.方法 = 様式画像::合わせ方::用紙全体;
    const auto whole = 画像から用紙(image, QSizeF(1240, 1754));
    EXPECT_EQ(whole->map(QPointF(1240, 1754)), QPointF(A4用紙().width(), A4用紙().height()));
}

TEST(FormImage, TheCopyForPrintingIsReadSmallerAndCoversTheSamePlace) {
    QTemporaryDir dir;
    // A 300 dpi scan of the sheet, as a JPEG and as a PNG, and a PDF form.
    QImage scan(2480, 3508, QImage::Format_RGB32);
    scan.fill(Qt::white);
    scan.save(dir.filePath("scan.jpg"), "JPEG");
    scan.save(dir.filePath("scan.png"), "PNG");
    makePdf(dir.filePath("form.pdf"), 1);
    for (const char* name : {"scan.jpg", "scan.png", "form.pdf"}) {
        様式画像 image;
        image.パス = dir.filePath(name);
        QString why;
        const auto copy = 印刷用画像読込み(image, &why);
        ASSERT_TRUE(copy) << why.toStdString();
        EXPECT_LE(copy->画像.width(), 1240 + 1) << name;
        const QPointF corner = copy->用紙へ.map(QPointF(copy->画像.width(), copy->画像.height()));
        EXPECT_NEAR(corner.x(), A4用紙().width(), 0.5) << name;
        EXPECT_NEAR(corner.y(), A4用紙().height(), 0.5) << name;
    }
}

TEST(FormImage, EveryPageGetsTheImageUnderItsFirstTextPlacedFromThePrintableArea) {
    記録面 page;
    page.原点位置 = QPointF(85, 120);  // a printer whose printable area starts inside the sheet
    page.setBackground(QImage(100, 140, QImage::Format_RGB32), QTransform::fromScale(10, 10));
    for (const char* text : {"一", "二"}) {
        page.setPosition(1000, 2000);
        page.printLine(QString::fromUtf8(text));
        page.NewPage();
    }
    page.EndDoc();
    ASSERT_EQ(page.画像記録.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        const auto& image = page.画像記録[p];
        EXPECT_EQ(image.ページ, p + 1);
        EXPECT_EQ(image.文字列の前, p);  // drawn before the page's text
        // The sheet's corner lies up and left of the printable area's.
        EXPECT_EQ(image.変換.map(QPointF(0, 0)), QPointF(-85, -120));
        EXPECT_EQ(image.変換.map(QPointF(100, 140)), QPointF(915, 1280));
    }
}
