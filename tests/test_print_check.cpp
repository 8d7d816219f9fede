// The check page of crosshairs, and the whole form on plain paper, from the
// print dialog as the teacher uses it, read back from the PDF.
#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>

#include "CIniFile.h"
#include "Calibration.h"
#include "Cp932.h"
#include "FormImage.h"
#include "PdfRead.h"
#include "UiTestUtil.h"
#include "frm印刷.h"

namespace {

// Each crosshair of the page found within half a point of its place on the
// sheet, and its label saying where that is.
void expectCrosshairsWhereThePageSays(const QString& pdf) {
    const int dpi = 288;
    const QImage page = pageImage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull()) << pdf.toStdString();
    const auto pages = wordsByPage(pdf);
    ASSERT_EQ(pages.size(), 1u);
    QStringList words;
    for (const 語& w : pages[0]) words << w.text;
    const QString text = words.join(u' ');
    for (const QPointF& at : 位置合わせ十字()) {
        const QPointF pt = at / 20;
        const auto found = crosshairAt(page, dpi, QRectF(pt - QPointF(20, 20), QSizeF(40, 40)));
        ASSERT_TRUE(found) << pt.x() << "," << pt.y();
        EXPECT_NEAR(found->x(), pt.x(), 0.5);
        EXPECT_NEAR(found->y(), pt.y(), 0.5);
        const QString mm = QStringLiteral("%1 mm・上端から %2 mm")
                               .arg(std::round(at.x() / 56.7 * 10) / 10)
                               .arg(std::round(at.y() / 56.7 * 10) / 10);
        EXPECT_TRUE(text.contains(mm)) << mm.toStdString() << " in " << text.toStdString();
    }
}

// A scan of a whole blank form: a frame and a rule, on white.
QString blankForm(const QString& path) {
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(30, 110, 60), 3));
    p.drawRect(60, 60, 1120, 1634);
    p.drawLine(60, 300, 1180, 300);
    p.end();
    image.save(path);
    return path;
}

}  // namespace

TEST(CheckPage, CrosshairsLandWhereThePageSaysFromTheDialogAndFromTheTool) {
    試験環境 env;
    frm印刷 d(*env.c, env.対話先);
    // The teacher chooses the check page: no pupil is needed.
    d.cbo印刷オプション->setCurrentIndex(frm印刷::確認用紙);
    EXPECT_EQ(d.cbo印刷オプション->currentText(), "印字位置の確認用紙の印刷");
    EXPECT_TRUE(d.cmdPDF保存->isEnabled());
    QTemporaryDir dir;
    const QString fromDialog = dir.filePath("確認用紙.pdf");
    d.PDF保存先 = [&] { return fromDialog; };
    d.cmdPDF保存->click();
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    EXPECT_EQ(env.対話先.件数[0].本文, "PDFを保存しました。\r" + fromDialog);
    expectCrosshairsWhereThePageSays(fromDialog);

    const QString fromTool = dir.filePath("tool.pdf");
    QProcess tool;
    tool.setProcessEnvironment([&] {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert("XDG_CONFIG_HOME", dir.path());
        return e;
    }());
    tool.start(MIZOREA_TOOL, {"calibration", "--pdf", fromTool});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    expectCrosshairsWhereThePageSays(fromTool);
}

TEST(WholeForm, TheFormImageLiesUnderTextsThatStayWhereTheyWereAndSearchable) {
    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frm印刷 d(*env.c, env.対話先);
    d.cbo印刷オプション->setCurrentIndex(2);  // 様式2 back
    d.cbo印刷学年->setCurrentIndex(6);        // every year
    for (int row : {1, 2}) d.lst児童->item(row)->setSelected(true);
    QTemporaryDir dir;
    const QString without = dir.filePath("without.pdf"), with = dir.filePath("with.pdf");
    d.PDF保存先 = [&] { return without; };
    EXPECT_FALSE(d.chk様式画像->isChecked());  // off until the teacher asks
    d.cmdPDF保存->click();

    // Ticking the box asks for the scan once; it is kept with the settings.
    int asked = 0;
    const QString scan = blankForm(dir.filePath("様式2裏.png"));
    d.様式画像選択 = [&] {
        ++asked;
        return scan;
    };
    d.chk様式画像->click();
    ASSERT_TRUE(d.chk様式画像->isChecked());
    d.PDF保存先 = [&] { return with; };
    d.cmdPDF保存->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(env.対話先.保存の知らせ以外().empty());
    QString why;
    EXPECT_EQ(様式画像読込み(env.c->PrintSettingsFile, 印刷パターン::様式2裏, &why)->パス, scan);
    // A whole-sheet fit has no points to keep.
    EXPECT_FALSE(readBytes(env.c->印刷設定パス).contains(*cp932::encode(u"様式2裏_点")));

    const auto plain = wordsByPage(without), whole = wordsByPage(with);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(whole.size(), 2u);
    for (size_t p = 0; p < plain.size(); ++p) {
        ASSERT_FALSE(plain[p].empty());
        for (const 語& w : plain[p]) {
            bool kept = false;
            for (const 語& o : whole[p])
                kept |= o.text == w.text && std::abs(o.x - w.x) < 0.5 &&
                        std::abs(o.y - w.y) < 0.5 && std::abs(o.xMax - w.xMax) < 0.5;
            EXPECT_TRUE(kept) << w.text.toStdString() << " page " << p + 1;
        }
    }
    EXPECT_TRUE(imagesOf(without).empty());
    const auto images = imagesOf(with);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[1].page, 2);
    // The green frame is there, where the scan has it on the sheet.
    const QImage page = pageImage(with, 1, 144);
    const QPointF frame = QPointF(60, 900) * (A4用紙().width() / 1240) / 20 * 2;
    EXPECT_LT(qGray(page.pixel(frame.toPoint())), 200);
}
