// Printing through a real CUPS queue (a cups-pdf printer made by the test
// command) and reading the PDF it makes back with poppler's pdftotext.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <functional>

#include "NumberText.h"
#include "PupilDataFile.h"
#include "UiTestUtil.h"
#include "frm印刷.h"

namespace {

struct 語 {
    double x, y, xMax;
    QString text;
};

std::vector<std::vector<語>> wordsByPage(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<語>> pages;
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (const QString& chunk : html.split(page).mid(1)) {
        std::vector<語> words;
        for (auto m = word.globalMatch(chunk); m.hasNext();) {
            const auto w = m.next();
            words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(),
                             w.captured(3).toDouble(), w.captured(4)});
        }
        pages.push_back(words);
    }
    return pages;
}

// Prints the selected lines with a pattern and returns the PDF cups-pdf made.
QString printThroughCups(frm印刷& dialog, const QString& queue, int pattern) {
    // cups-pdf writes into the PDF folder of the job owner's home as the
    // user database has it (not $HOME).
    const QString out = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) + "/PDF";
    for (const QString& old : QDir(out).entryList({"Mizorea*.pdf"})) QFile::remove(out + "/" + old);
    dialog.cboプリンタ->setCurrentText(queue);
    dialog.cbo印刷オプション->setCurrentIndex(pattern);
    dialog.cmd印刷_Click();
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
    dialog.cbo印刷学年->setCurrentIndex(3);  // grade 4
    for (int row : {1, 2, 3}) dialog.lst児童->item(row)->setSelected(true);
    std::vector<PupilRecord> pupils(3);
    記録報告 quiet;
    for (int i = 0; i < 3; ++i)
        PupilDataFile(env.データパス(), quiet).児童データ検索(dialog.リスト(), i + 1, pupils[i]);
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    printer.setFullPage(false);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);

    // The chosen texts of a pattern: text, x and y in twips (from the layout
    // tables and the fixture's print settings).
    struct 期待 {
        QString text;
        double x, y;
        const char* what;
    };
    const auto check = [&](int pattern,
                           const std::function<std::vector<期待>(const PupilRecord&)>& chosen) {
        // The program's own PDF (no margins) holds the texts themselves.
        QTemporaryDir dir;
        const QString own = dir.filePath("own.pdf");
        dialog.cbo印刷オプション->setCurrentIndex(pattern);
        dialog.PDF保存先 = [&] { return own; };
        dialog.cmdPDF保存_Click();
        const auto ownPages = wordsByPage(own);
        const QString cups = printThroughCups(dialog, queue, pattern);
        ASSERT_FALSE(cups.isEmpty()) << "cups-pdf made no file";
        const auto cupsPages = wordsByPage(cups);
        QFile::remove(cups);
        ASSERT_EQ(ownPages.size(), 3u);
        ASSERT_EQ(cupsPages.size(), 3u);  // one page a pupil, no empty last page
        for (int p = 0; p < 3; ++p) {
            for (const 期待& e : chosen(pupils[p])) {
                // On the program's PDF: the text itself, where the layout puts it.
                const 語* w = nullptr;
                for (const 語& o : ownPages[p])
                    if (o.text == e.text && std::abs(o.x - e.x / 20) < 0.5 &&
                        std::abs(o.y - e.y / 20) < 0.5)
                        w = &o;
                ASSERT_NE(w, nullptr) << e.what << " " << e.text.toStdString() << " page " << p + 1;
                // Through the queue: a word ending where it ends, moved by the
                // printable area's offset, within half a point. cups-pdf's PDF
                // keeps each glyph's place but not its character, may drop a
                // glyph from a word's start (so the end is compared), and
                // declares its own font heights, which moves the top of a
                // word's box by up to 2 points (the exact height is checked
                // on the program's own PDF above).
                bool found = false;
                for (const 語& c : cupsPages[p])
                    if (std::abs(c.xMax - (w->xMax + area.left())) < 0.5 &&
                        std::abs(c.y - w->y) < 2)
                        found = true;
                EXPECT_TRUE(found) << e.what << " page " << p + 1;
            }
        }
        EXPECT_TRUE(env.対話先.件数.empty());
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
