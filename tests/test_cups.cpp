// Printing through a real CUPS queue (a cups-pdf printer made by the test
// command) and reading the PDF it makes back with poppler's pdftotext.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <functional>

#include "Calibration.h"
#include "NumberText.h"
#include "PdfRead.h"
#include "PupilDataFile.h"
#include "UiTestUtil.h"
#include "frm印刷.h"

namespace {

// Prints the selected lines with a pattern and returns the PDF cups-pdf made.
QString printThroughCups(frm印刷& dialog, const QString& queue, int pattern) {
    // cups-pdf writes into the PDF folder of the job owner's home as the
    // user database has it (not $HOME).
    const QString out = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) + "/PDF";
    for (const QString& old : QDir(out).entryList({"Mizorea*.pdf"})) QFile::remove(out + "/" + old);
    dialog.cboプリンタ->setCurrentText(queue);
    dialog.cbo印刷オプション->setCurrentIndex(pattern);
    // Clicked as the teacher clicks it: a disabled button prints nothing.
    QTest::mouseClick(dialog.cmd印刷, Qt::LeftButton);
    for (int i = 0; i < 300; ++i) {
        const QStringList made = QDir(out).entryList({"Mizorea*.pdf"});
        if (!made.isEmpty()) {
            const QString path = out + "/" + made.first();
            QThread::msleep(500);  // let cups-pdf finish the file
            return path;
        }
        QThread::msleep(100);
    }
    return {};
}

}  // namespace

TEST(CupsPrinting, ThreePupilsOnThreePagesWithEveryTextWhereTheLayoutPutsIt) {
    const QString queue = qEnvironmentVariable("MIZOREA_CUPS_QUEUE");
    // Under CI a skip would be counted as a pass and the printing never checked.
    if (queue.isEmpty() && qEnvironmentVariable("CI") == u"true")
        GTEST_FAIL() << "no CUPS queue under CI (MIZOREA_CUPS_QUEUE is unset; the test command "
                        "sets one up)";
    if (queue.isEmpty()) GTEST_SKIP() << "no CUPS queue (the test command sets one up)";
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue))
        << "no printer " << queue.toStdString() << " in CUPS";

    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frm印刷 dialog(*env.c, env.対話先);
    dialog.cboプリンタ->setCurrentText(queue);
    dialog.cbo印刷学年->setCurrentIndex(3);  // grade 4
    for (int row : {1, 2, 3}) dialog.lst児童->item(row)->setSelected(true);
    std::vector<PupilRecord> pupils(3);
    記録報告 quiet;
    for (int i = 0; i < 3; ++i)
        PupilDataFile(env.データパス(), quiet).児童データ検索(dialog.リスト(), i + 1, pupils[i]);
    // Every item counts from the printable area as the queue's driver reports it.
    QPageLayout layout = QPrinter(QPrinterInfo::printerInfo(queue)).pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margin = layout.minimumMargins();

    // The chosen texts of a pattern: text, x and y in twips (from the layout
    // tables and the fixture's print settings).
    struct 期待 {
        QString text;
        double x, y;
        const char* what;
    };
    const auto check = [&](int pattern,
                           const std::function<std::vector<期待>(const PupilRecord&)>& chosen) {
        // The program's own PDF, for the chosen printer, holds the texts
        // themselves where that printer is to put them.
        QTemporaryDir dir;
        const QString own = dir.filePath("own.pdf");
        dialog.cbo印刷オプション->setCurrentIndex(pattern);
        dialog.PDF保存先 = [&] { return own; };
        QTest::mouseClick(dialog.cmdPDF保存, Qt::LeftButton);
        const auto ownPages = wordsByPage(own);
        const QString cups = printThroughCups(dialog, queue, pattern);
        ASSERT_FALSE(cups.isEmpty()) << "cups-pdf made no file";
        const auto cupsPages = wordsByPage(cups);
        ASSERT_EQ(ownPages.size(), 3u);
        ASSERT_EQ(cupsPages.size(), 3u);  // one page a pupil, no empty last page
        for (int p = 0; p < 3; ++p) {
            for (const 期待& e : chosen(pupils[p])) {
                // On the program's PDF: the text itself, where the layout puts it.
                const 語* w = nullptr;
                for (const 語& o : ownPages[p])
                    if (o.text == e.text && std::abs(o.x - (e.x / 20 + margin.left())) < 0.5 &&
                        std::abs(o.y - (e.y / 20 + margin.top())) < 0.5)
                        w = &o;
                ASSERT_NE(w, nullptr) << e.what << " " << e.text.toStdString() << " page " << p + 1;
                // Through the queue: a word ending where it ends, on its line.
                // cups-pdf's PDF keeps each glyph's place but not its
                // character, may drop a glyph from a word's start (so the end
                // is compared), and declares its own font heights, which moves
                // a word's box by several points up or down: the box only
                // tells the line, and the ink below is compared on both axes.
                bool found = false;
                for (const 語& c : cupsPages[p])
                    if (std::abs(c.xMax - w->xMax) < 0.5 && c.y < w->yMax && c.yMax > w->y)
                        found = true;
                EXPECT_TRUE(found) << e.what << " page " << p + 1;
            }
            // The ink of the page: the queue puts it where the program's PDF
            // shows it, across and down.
            const int dpi = 288;
            const QRectF ownInk = inkBox(pageImage(own, p + 1, dpi), dpi);
            const QRectF cupsInk = inkBox(pageImage(cups, p + 1, dpi), dpi);
            ASSERT_FALSE(ownInk.isEmpty());
            EXPECT_NEAR(cupsInk.left(), ownInk.left(), 0.5) << "page " << p + 1;
            EXPECT_NEAR(cupsInk.top(), ownInk.top(), 0.5) << "page " << p + 1;
            EXPECT_NEAR(cupsInk.right(), ownInk.right(), 0.5) << "page " << p + 1;
            EXPECT_NEAR(cupsInk.bottom(), ownInk.bottom(), 0.5) << "page " << p + 1;
        }
        QFile::remove(cups);
        EXPECT_TRUE(env.対話先.保存の知らせ以外().empty());
    };
    check(1, [](const PupilRecord& r) -> std::vector<期待> {
        return {{r.見出し.児童_氏名.section(u' ', 0, 0), 1300, 1100, "様式2表の児童氏名"},
                {r.学級[3], 7600 + 3 * 680.4, 1000, "class of grade 4"},
                {r.観点別[3][0], 4600 + 85.05 + 3 * 283.5, 2320, "国語 viewpoint of grade 4"}};
    });
    check(2, [](const PupilRecord& r) -> std::vector<期待> {
        return {
            {数値::数値文字列(r.出欠の記録[3][0]), 900, 12250 + 3 * 340, "授業日数 of grade 4"}};
    });
}

TEST(CupsPrinting, TheCheckPagePrintsItsCrosshairsWhereItSays) {
    const QString queue = qEnvironmentVariable("MIZOREA_CUPS_QUEUE");
    if (queue.isEmpty() && qEnvironmentVariable("CI") == u"true")
        GTEST_FAIL() << "no CUPS queue under CI (MIZOREA_CUPS_QUEUE is unset; the test command "
                        "sets one up)";
    if (queue.isEmpty()) GTEST_SKIP() << "no CUPS queue (the test command sets one up)";
    試験環境 env;
    frm印刷 dialog(*env.c, env.対話先);
    const QString cups = printThroughCups(dialog, queue, frm印刷::確認用紙);
    ASSERT_FALSE(cups.isEmpty()) << "cups-pdf made no file";
    const int dpi = 288;
    const QImage page = pageImage(cups, 1, dpi);
    for (const QPointF& at : 位置合わせ十字()) {
        const QPointF pt = at / 20;
        const auto found = crosshairAt(page, dpi, QRectF(pt - QPointF(20, 20), QSizeF(40, 40)));
        ASSERT_TRUE(found) << pt.x() << "," << pt.y();
        EXPECT_NEAR(found->x(), pt.x(), 0.5);
        EXPECT_NEAR(found->y(), pt.y(), 0.5);
    }
    QFile::remove(cups);
    EXPECT_TRUE(env.対話先.保存の知らせ以外().empty());
}

TEST(CupsPrinting, APrinterWithMarginsGetsEveryTextMovedByItsMargins) {
    const QString queue = qEnvironmentVariable("MIZOREA_CUPS_QUEUE");
    const QString marginQueue = qEnvironmentVariable("MIZOREA_CUPS_MARGIN_QUEUE");
    if ((queue.isEmpty() || marginQueue.isEmpty()) && qEnvironmentVariable("CI") == u"true")
        GTEST_FAIL() << "no CUPS queues under CI (MIZOREA_CUPS_QUEUE or "
                        "MIZOREA_CUPS_MARGIN_QUEUE is unset; the test command sets them up)";
    if (queue.isEmpty() || marginQueue.isEmpty())
        GTEST_SKIP() << "no CUPS queues (the test command sets them up)";
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(marginQueue))
        << "no printer " << marginQueue.toStdString() << " in CUPS";
    // The driver's printable area, as Qt reads it: it has to tell the axes
    // apart, or a program that swapped them would pass.
    QPageLayout layout = QPrinter(QPrinterInfo::printerInfo(marginQueue)).pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margin = layout.minimumMargins();
    ASSERT_GT(margin.left(), 5);
    ASSERT_GT(margin.top(), 5);
    ASSERT_GT(std::abs(margin.left() - margin.top()), 5);
    const QPointF shift(margin.left(), margin.top());
    // What that printer can print: the sheet within its margins. Whatever
    // the other printer puts beyond this size from its corner, this one cuts.
    const QRectF printable = layout.fullRect().marginsRemoved(margin);

    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frm印刷 dialog(*env.c, env.対話先);
    dialog.cbo印刷学年->setCurrentIndex(3);  // grade 4
    dialog.lst児童->item(1)->setSelected(true);
    const int pattern = 1;
    QTemporaryDir dir;
    const auto saved = [&](const QString& printer) {
        const QString path = dir.filePath(printer + ".pdf");
        dialog.cboプリンタ->setCurrentText(printer);
        dialog.cbo印刷オプション->setCurrentIndex(pattern);
        dialog.PDF保存先 = [&] { return path; };
        QTest::mouseClick(dialog.cmdPDF保存, Qt::LeftButton);
        return path;
    };
    const QString ownPlain = saved(queue), ownMargin = saved(marginQueue);
    const QString cupsPlain = dir.filePath("plain.pdf");
    const QString printed = printThroughCups(dialog, queue, pattern);
    ASSERT_FALSE(printed.isEmpty()) << "cups-pdf made no file";
    ASSERT_TRUE(QFile::rename(printed, cupsPlain));
    const QString cupsMargin = printThroughCups(dialog, marginQueue, pattern);
    ASSERT_FALSE(cupsMargin.isEmpty()) << "cups-pdf made no file";

    // Every word of the first page that the margin printer can print is on
    // the second page, moved by the margins (left across, top down). The
    // queue's PDF keeps each glyph's place but not its character, and gives
    // its glyphs heights of its own, so there only where a word ends and its
    // line tell; the ink below measures both axes.
    const auto moved = [&](const QString& from, const QString& to, bool sameText,
                           const char* what) {
        const auto a = wordsByPage(from), b = wordsByPage(to);
        ASSERT_EQ(a.size(), 1u) << what;
        ASSERT_EQ(b.size(), 1u) << what;
        int compared = 0;
        for (const 語& w : a[0]) {
            const QRectF there =
                QRectF(QPointF(w.x, w.y), QPointF(w.xMax, w.yMax)).translated(shift);
            if (!printable.contains(there)) continue;
            ++compared;
            bool found = false;
            for (const 語& o : b[0])
                if ((!sameText || o.text == w.text) && std::abs(o.xMax - there.right()) < 0.5 &&
                    (sameText ? std::abs(o.yMax - there.bottom()) < 0.5
                              : o.y < there.bottom() && o.yMax > there.top()))
                    found = true;
            EXPECT_TRUE(found) << what << ": " << w.text.toStdString() << " at " << w.xMax << ","
                               << w.yMax;
        }
        EXPECT_GT(compared, 10) << what;
    };
    moved(ownPlain, ownMargin, true, "PDFに保存");
    moved(cupsPlain, cupsMargin, false, "printed");

    // The ink within what the margin printer prints: its page is the other
    // one moved by the margins, and the saved PDF shows it where that
    // printer puts it.
    const int dpi = 288;
    const auto inkWithin = [&](const QString& pdf, QRectF area) {
        QImage page = pageImage(pdf, 1, dpi);
        QImage cut(page.size(), page.format());
        cut.fill(Qt::white);
        const double px = dpi / 72.0;
        const QRect r(qRound(area.left() * px), qRound(area.top() * px), qRound(area.width() * px),
                      qRound(area.height() * px));
        QPainter(&cut).drawImage(r.topLeft(), page.copy(r));
        return inkBox(cut, dpi);
    };
    const QRectF inkPlain = inkWithin(cupsPlain, printable.translated(-shift));
    ASSERT_FALSE(inkPlain.isEmpty());
    for (const auto& [pdf, what] : {std::pair{cupsMargin, "printed"}, {ownMargin, "PDFに保存"}}) {
        const QRectF ink = inkWithin(pdf, printable);
        EXPECT_NEAR(ink.left(), inkPlain.left() + shift.x(), 0.5) << what;
        EXPECT_NEAR(ink.top(), inkPlain.top() + shift.y(), 0.5) << what;
        EXPECT_NEAR(ink.right(), inkPlain.right() + shift.x(), 0.5) << what;
        EXPECT_NEAR(ink.bottom(), inkPlain.bottom() + shift.y(), 0.5) << what;
    }
    QFile::remove(cupsMargin);
    EXPECT_TRUE(env.対話先.保存の知らせ以外().empty());
}

// The printer gets the way chosen in the dialog: a pupil of the current
// forms on the drawn form, or its texts alone; a 平成 pupil of the same job
// its texts alone either way.
TEST(CupsPrinting, TheWayChosenForTheCurrentFormsReachesThePrinter) {
    const QString queue = qEnvironmentVariable("MIZOREA_CUPS_QUEUE");
    if (queue.isEmpty() && qEnvironmentVariable("CI") == u"true")
        GTEST_FAIL() << "no CUPS queue under CI (MIZOREA_CUPS_QUEUE is unset; the test command "
                        "sets one up)";
    if (queue.isEmpty()) GTEST_SKIP() << "no CUPS queue (the test command sets one up)";
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue))
        << "no printer " << queue.toStdString() << " in CUPS";

    試験環境 env;
    writeBytes(env.データパス(), readBytes(testData(QStringLiteral("mixed-class.csv"))));
    frm印刷 dialog(*env.c, env.対話先);
    dialog.cbo印刷学年->setCurrentIndex(6);
    for (const char* name : {"|小松 大和 ", "|令和 花子 "})
        for (int i = 0; i < dialog.lst児童->count(); ++i)
            if (dialog.lst児童->item(i)->text().contains(QString::fromUtf8(name)))
                dialog.lst児童->item(i)->setSelected(true);
    ASSERT_EQ(dialog.選択行().size(), 2u);
    for (QRadioButton* way : {dialog.opt様式ごと, dialog.opt文字だけ}) {
        SCOPED_TRACE(way->text().toStdString());
        QTest::mouseClick(way, Qt::LeftButton);
        const QString pdf = printThroughCups(dialog, queue, 0);
        ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf made no file";
        const auto pages = wordsByPage(pdf);
        ASSERT_EQ(pages.size(), 2u);
        for (const auto& words : pages) {
            bool reiwa = false, form = false;
            for (const 語& w : words) {
                reiwa = reiwa || w.text == u"花子";
                form = form || w.text.contains(u"学籍に関する記録");
            }
            EXPECT_EQ(form, reiwa && way == dialog.opt様式ごと);
        }
    }
    EXPECT_TRUE(env.対話先.件数.empty());
}
