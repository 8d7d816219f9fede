#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <functional>
#include <map>

#include "DataFileLock.h"
#include "FileIo.h"
#include "FormImage.h"
#include "UiTestUtil.h"
#include "frmメイン.h"
#include "frm印刷.h"
#include "学籍ページ.h"

TEST(PrintDialog, ListsPupilsAndPrintsOnlyWhatIsSelected) {
    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frm印刷 d(*env.c, env.対話先);
    EXPECT_EQ(d.windowTitle(), "印刷画面");
    EXPECT_EQ(d.cbo印刷学年->currentText(), "4");
    EXPECT_EQ(d.cbo印刷オプション->currentIndex(), 0);
    EXPECT_EQ(d.cbo印刷学年->itemText(6), "全");
    ASSERT_EQ(d.lst児童->count(), 35);
    EXPECT_EQ(d.lst児童->item(0)->text(), "   |小野寺環                      ");
    EXPECT_EQ(d.lst児童->item(1)->text(), "1  |青木 悠真                     ");
    EXPECT_TRUE(d.lblPriName->text().startsWith("種類：　"));
    EXPECT_FALSE(d.cmd印刷->isEnabled());
    d.lst児童->item(3)->setSelected(true);
    d.lst児童->item(1)->setSelected(true);
    EXPECT_TRUE(d.cmd印刷->isEnabled());
    EXPECT_EQ(d.選択行(), (std::vector<int>{1, 3}));  // top to bottom

    // Saved as a PDF: one page a pupil, the texts searchable.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("様式1.pdf");
    d.PDF保存先 = [&] { return pdf; };
    d.cmdPDF保存_Click();
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           2"));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished();
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_LT(all.indexOf("青木"), all.indexOf(d.リスト()[3].児童_氏名.left(2)));

    // Changing the order year clears the selection.
    d.cboソート学年選択->setCurrentIndex(0);
    emit d.cboソート学年選択->activated(0);
    EXPECT_EQ(d.選択行(), (std::vector<int>{0}));
}

// PDFに保存 proposes a name beside the class file (layout, grade, day), gives
// a name typed without it the ".pdf" ending, and says where the PDF went.
TEST(PrintDialog, ThePdfIsProposedBesideTheClassGivenItsEndingAndSaidWhereItWent) {
    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frm印刷 d(*env.c, env.対話先);
    d.今日 = [] { return QDate(2026, 12, 13); };
    const QDir folder = QFileInfo(env.c->データパス).absoluteDir();
    struct Case {
        int pattern, grade;
        const char* name;
    } cases[] = {
        {0, 3, "様式1_4学年_2026-12-13.pdf"},
        {2, 6, "様式2裏_全学年_2026-12-13.pdf"},
        {frm印刷::確認用紙, 3, "印字位置の確認用紙_2026-12-13.pdf"},
    };
    for (const Case& c : cases) {
        d.cbo印刷オプション->setCurrentIndex(c.pattern);
        d.cbo印刷学年->setCurrentIndex(c.grade);
        EXPECT_EQ(d.PDF提案名(), folder.filePath(QString::fromUtf8(c.name)));
    }
    // The file dialog the teacher sees opens on that name.
    d.cbo印刷オプション->setCurrentIndex(0);
    d.cbo印刷学年->setCurrentIndex(3);
    QString offered;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    EXPECT_EQ(d.PDF保存先(), "");
    EXPECT_EQ(offered, d.PDF提案名());

    d.lst児童->item(1)->setSelected(true);
    QTemporaryDir dir;
    const QString typed = dir.filePath("まとめ");
    d.PDF保存先 = [&] { return typed; };
    QTest::mouseClick(d.cmdPDF保存, Qt::LeftButton);
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    EXPECT_EQ(env.対話先.件数[0].種類, "情報");
    EXPECT_EQ(env.対話先.件数[0].本文, "PDFを保存しました。\r" + typed + ".pdf");
    EXPECT_TRUE(readBytes(typed + ".pdf").startsWith("%PDF-"));
    EXPECT_FALSE(QFileInfo::exists(typed));
    // The same name again: the PDF now there is replaced only after a Yes.
    const QByteArray before = readBytes(typed + ".pdf");
    env.対話先.件数.clear();
    QTest::mouseClick(d.cmdPDF保存, Qt::LeftButton);
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    EXPECT_EQ(env.対話先.件数[0].種類, "確認");
    EXPECT_EQ(readBytes(typed + ".pdf"), before);
}

TEST(PrintDialog, AFailingSettingAbortsTheRunAndSaysWhy) {
    試験環境 env;
    env.c->PrintSettingsFile.SetString("Shift_X", "1cm", QStringLiteral("児童の氏名"));
    frm印刷 d(*env.c, env.対話先);
    d.lst児童->item(1)->setSelected(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("x.pdf");
    d.PDF保存先 = [&] { return pdf; };
    d.cmdPDF保存_Click();
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    EXPECT_EQ(env.対話先.件数[0].題, "Mizorea");
    // What is wrong, by the caption the teacher clicks, and not the printer.
    EXPECT_TRUE(env.対話先.件数[0].本文.contains(
        "「氏名」（学籍の記録・児童）の印刷設定で、横の印字位置（Shift_X）の値「1cm」が数値では"
        "ありません。"))
        << env.対話先.件数[0].本文.toStdString();
    EXPECT_FALSE(env.対話先.件数[0].本文.contains("プリンタ"));
    EXPECT_FALSE(QFile::exists(pdf));

    // The preview and the printer are not even begun: the settings are
    // checked before anything is drawn, so no half run is shown.
    env.対話先.件数.clear();
    d.cmdプレビュー_Click();
    d.cmd印刷_Click();
    ASSERT_EQ(env.対話先.件数.size(), 2u);
    EXPECT_EQ(env.対話先.件数[0].本文, env.対話先.件数[1].本文);
}

// Texts that will not fit are listed before anything is printed, and the
// teacher chooses whether to print anyway.
TEST(PrintDialog, TextsThatWillNotFitAreListedFirst) {
    試験環境 env;
    env.c->PrintSettingsFile.SetString("Shift_X", "+9000", QStringLiteral("児童の氏名"));
    frm印刷 d(*env.c, env.対話先);
    d.lst児童->item(1)->setSelected(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("x.pdf");
    d.PDF保存先 = [&] { return pdf; };
    env.対話先.答え = {false};
    d.cmdPDF保存_Click();
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    const QString said = env.対話先.件数[0].本文;
    EXPECT_EQ(env.対話先.件数[0].種類, "確認");
    EXPECT_TRUE(said.contains(d.リスト()[1].児童_氏名 + "さん ")) << said.toStdString();
    EXPECT_TRUE(said.contains("「氏名」（学籍の記録・児童）")) << said.toStdString();
    EXPECT_TRUE(said.contains("印刷できる範囲の外にはみ出します。")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    env.対話先.答え = {true};
    d.cmdPDF保存_Click();
    EXPECT_TRUE(QFile::exists(pdf));
}

// 印 刷 asks the same question before anything goes to the printer: No
// leaves it at the question.
TEST(PrintDialog, PrintingAsksAboutTextsThatWillNotFitFirst) {
    試験環境 env;
    env.c->PrintSettingsFile.SetString("Shift_X", "+9000", QStringLiteral("児童の氏名"));
    frm印刷 d(*env.c, env.対話先);
    d.lst児童->item(1)->setSelected(true);
    env.対話先.答え = {false};
    d.cmd印刷_Click();
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    EXPECT_EQ(env.対話先.件数[0].種類, "確認");
    EXPECT_TRUE(env.対話先.件数[0].本文.contains("印刷できる範囲の外にはみ出します。"))
        << env.対話先.件数[0].本文.toStdString();
}

namespace {

// The bytes of every file in the folders, links as their text.
std::map<QString, QByteArray> 中身(const QStringList& folders) {
    std::map<QString, QByteArray> all;
    for (const QString& folder : folders)
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot))
            all[f.filePath()] =
                f.isSymLink() ? f.symLinkTarget().toUtf8() : readBytes(f.filePath());
    return all;
}

}  // namespace

// PDFに保存 onto one of the program's own files, or a link to one, is
// refused with a message that names it, and every file keeps its bytes.
TEST(PrintDialog, SavingAsPdfNeverReplacesTheProgramsFiles) {
    試験環境 env;
    const アプリ文脈& c = *env.c;
    const QString link = env.app.filePath("link.pdf"), hard = env.app.filePath("hard.pdf");
    QFile::link(c.データパス, link);
    ASSERT_EQ(
        ::link(QFile::encodeName(c.データパス).constData(), QFile::encodeName(hard).constData()),
        0);
    struct Case {
        QString path;
        QString says;
    };
    const Case cases[] = {
        {c.データパス, "児童データファイル「" + c.データパス + "」と同じファイルです"},
        {link, "児童データファイル"},
        {hard, "児童データファイル"},
        {c.印刷設定パス, "印刷設定ファイル"},
        {c.共通入力パス, "共通入力ファイル"},
        {c.設定.ファイル(), "設定ファイル「"},
        // Replaced, a lock would let a second copy open the class file.
        {データファイルロック::ロックファイル(c.データパス), "ロックファイル"},
        {c.設定.フォルダ() + "/Mizorea.lock", "ロックファイル"},
        // Files of the program that this window does not use.
        {copyFixture(env.app, "edge/old-layout.csv", "三組.csv"),
         "「" + env.app.filePath("三組.csv") + "」は児童データのファイルです。"},
        {copyFixture(env.app, "phrases/備考1.cfg", "備考1.cfg"), "は定型文のファイルです。"},
    };
    frm印刷 d(*env.c, env.対話先);
    d.lst児童->item(1)->setSelected(true);
    for (const Case& k : cases) {
        const auto before = 中身({env.app.path(), env.config.path()});
        env.対話先.件数.clear();
        d.PDF保存先 = [&] { return k.path; };
        d.cmdPDF保存_Click();
        EXPECT_EQ(env.対話先.件数.size(), 1u) << k.path.toStdString();
        const QString said = env.対話先.件数.empty() ? QString() : env.対話先.件数[0].本文;
        EXPECT_TRUE(said.contains(k.says)) << said.toStdString();
        EXPECT_TRUE(中身({env.app.path(), env.config.path()}) == before) << k.path.toStdString();
    }
}

// A form scan may itself be a one-page PDF; PDFに保存 onto it, or onto the
// scan of another layout, is refused like the program's own files, and the
// scan keeps its bytes.
TEST(PrintDialog, SavingAsPdfNeverReplacesAFormScan) {
    試験環境 env;
    QTemporaryDir dir;
    const QString scan = dir.filePath("様式2表.pdf");
    {
        QPdfWriter blank(scan);
        blank.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&blank);
        p.drawRect(QRect(200, 200, 4000, 6000));
    }
    // Another layout's scan, kept beside the settings under a relative path.
    QDir(env.app.path()).mkdir("scans");
    const QString beside = env.app.filePath("scans/様式1.png");
    QImage(40, 60, QImage::Format_RGB32).save(beside);
    env.c->PrintSettingsFile.SetString("様式1_File", "scans/様式1.png", 様式画像セクション);

    frm印刷 d(*env.c, env.対話先);
    d.cbo印刷オプション->setCurrentIndex(1);  // 様式2 front
    d.lst児童->item(1)->setSelected(true);
    d.様式画像選択 = [&] { return scan; };
    QTest::mouseClick(d.chk様式画像, Qt::LeftButton);
    ASSERT_TRUE(d.chk様式画像->isChecked());
    for (const auto& [path, says] :
         {std::pair{scan, "様式2表の様式の画像「" + scan + "」と同じファイルです"},
          std::pair{beside, "様式1の様式の画像「" + beside}}) {
        const QByteArray before = readBytes(path);
        env.対話先.件数.clear();
        d.PDF保存先 = [&] { return path; };
        QTest::mouseClick(d.cmdPDF保存, Qt::LeftButton);
        ASSERT_EQ(env.対話先.件数.size(), 1u) << path.toStdString();
        EXPECT_TRUE(env.対話先.件数[0].本文.contains(says))
            << env.対話先.件数[0].本文.toStdString();
        EXPECT_EQ(readBytes(path), before) << path.toStdString();
    }
}

// A save that fails after it started leaves the report that was there
// before as it was, leaves no temp file, and says why.
TEST(PrintDialog, AFailedSaveKeepsTheEarlierReport) {
    struct Case {
        const char* what;
        std::function<void(試験環境&, const frm印刷&)> 準備;
        QString says;
        rlim_t fileLimit = 0;
    };
    const Case cases[] = {
        {"a setting that is no number",
         [](試験環境& env, const frm印刷&) {
             env.c->PrintSettingsFile.SetString("Shift_X", "1cm", QStringLiteral("児童の氏名"));
         },
         "横の印字位置（Shift_X）の値「1cm」が数値ではありません。"},
        {"a full disk", [](試験環境&, const frm印刷&) {},
         "書き込みに失敗しました: " + fileio::エラー文(EFBIG) + "元のファイルはそのままです。",
         20000},
        {"a pupil gone from the file",
         [](試験環境& env, const frm印刷& d) {
             // Another program removes the second pupil of the list.
             const QByteArray key = d.リスト()[1].キー生;
             QByteArray kept;
             for (const QByteArray& line : readBytes(env.データパス()).split('\n'))
                 if (!line.isEmpty() && !line.startsWith('"' + key + '"')) kept += line + '\n';
             writeBytes(env.データパス(), kept);
         },
         "がデータファイルにありません"},
    };
    for (const Case& k : cases) {
        試験環境 env;
        frm印刷 d(*env.c, env.対話先);
        d.cbo印刷学年->setCurrentIndex(6);
        for (int i = 0; i < 6; ++i) d.lst児童->item(i)->setSelected(true);
        k.準備(env, d);
        QTemporaryDir out;
        const QString report = out.filePath("様式1.pdf");
        writeBytes(report, "%PDF-1.4 the report of last year");
        const auto before = 中身({out.path(), env.app.path()});
        d.PDF保存先 = [&] { return report; };
        {
            std::optional<ファイル上限> limit;
            if (k.fileLimit) limit.emplace(k.fileLimit);
            d.cmdPDF保存_Click();
        }
        EXPECT_EQ(env.対話先.件数.size(), 1u) << k.what;
        const QString said = env.対話先.件数.empty() ? QString() : env.対話先.件数[0].本文;
        EXPECT_TRUE(said.contains(k.says)) << k.what << ": " << said.toStdString();
        EXPECT_TRUE(中身({out.path(), env.app.path()}) == before) << k.what;
    }
}

TEST(PrintButton, StoresTheEditsFirstAndLeavesTheWindowsPupilAlone) {
    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    auto* w = new frmメイン(*env.c, env.対話先);
    w->show();
    w->lst児童->setCurrentRow(5);
    QApplication::processEvents();
    const QString key = env.c->リスト[5].児童キー;
    w->page1->txt進学先->setText(QStringLiteral("印刷前の編集"));
    bool seen = false;
    const QString lineBefore = w->lst児童->item(5)->text();
    w->印刷ダイアログ = [&] {
        // What the dialog reads is the file: the edit is already there.
        記録報告 quiet;
        PupilDataFile f(env.データパス(), quiet);
        auto list = *f.児童リスト読込み();
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].児童キー == key) {
                PupilRecord r;
                f.児童データ検索(list, static_cast<int>(i), r);
                seen = r.進学先 == "印刷前の編集";
            }
        // The real dialog, sorted by another year and printed from, works on
        // a list and a record of its own.
        frm印刷 d(*env.c, env.対話先, w);
        d.cboソート学年選択->setCurrentIndex(0);
        emit d.cboソート学年選択->activated(0);
        d.lst児童->item(0)->setSelected(true);
        QTemporaryDir dir;
        d.PDF保存先 = [&] { return dir.filePath("x.pdf"); };
        d.cmdPDF保存_Click();
        EXPECT_EQ(env.c->リスト[5].児童キー, key);
        EXPECT_EQ(env.c->児童.児童キー, key);
    };
    w->cmd印刷->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(w->選択行(), 5);
    EXPECT_EQ(w->lst児童->item(5)->text(), lineBefore);
    EXPECT_EQ(env.c->リスト[5].児童キー, key);
    EXPECT_EQ(w->page1->txt進学先->text(), "印刷前の編集");
    w->close();
    QApplication::processEvents();
}

// The way pupils of the current forms print is chosen per layout and kept in
// the per-user settings; the check page has no way to choose.
TEST(PrintDialog, TheWayOfTheCurrentFormsIsChosenPerLayoutAndRemembered) {
    試験環境 env;
    {
        frm印刷 d(*env.c, env.対話先);
        EXPECT_EQ(d.opt様式ごと->text(), "白紙に様式ごと印刷");
        EXPECT_EQ(d.opt文字だけ->text(), "様式の用紙に文字だけ印刷");
        EXPECT_TRUE(d.lbl印刷方式->text().contains("平成の様式の児童は"))
            << d.lbl印刷方式->text().toStdString();
        for (int pattern : {0, 1, 2}) {
            d.cbo印刷オプション->setCurrentIndex(pattern);
            EXPECT_TRUE(d.opt様式ごと->isChecked()) << pattern;
            EXPECT_EQ(d.選んだ印刷方式(), 印刷方式::様式ごと);
        }
        d.cbo印刷オプション->setCurrentIndex(1);
        QTest::mouseClick(d.opt文字だけ, Qt::LeftButton);
        EXPECT_EQ(d.選んだ印刷方式(), 印刷方式::文字だけ);
        d.cbo印刷オプション->setCurrentIndex(0);
        EXPECT_TRUE(d.opt様式ごと->isChecked());
        d.cbo印刷オプション->setCurrentIndex(2);
        EXPECT_TRUE(d.opt様式ごと->isChecked());
        d.cbo印刷オプション->setCurrentIndex(1);
        EXPECT_TRUE(d.opt文字だけ->isChecked());
        d.cbo印刷オプション->setCurrentIndex(frm印刷::確認用紙);
        EXPECT_FALSE(d.fra印刷方式->isEnabled());
        d.cbo印刷オプション->setCurrentIndex(1);
        EXPECT_TRUE(d.fra印刷方式->isEnabled());
    }
    EXPECT_EQ(AppSettings(env.config.path()).値("令和様式2表印刷方式"), "文字だけ");
    EXPECT_EQ(AppSettings(env.config.path()).値("令和様式1印刷方式"), "");
    frm印刷 again(*env.c, env.対話先);
    again.cbo印刷オプション->setCurrentIndex(1);
    EXPECT_TRUE(again.opt文字だけ->isChecked());
    again.cbo印刷オプション->setCurrentIndex(2);
    EXPECT_TRUE(again.opt様式ごと->isChecked());
    EXPECT_TRUE(env.対話先.件数.empty());
}

// The way chosen reaches every run: a pupil of the current forms gets the
// drawn form's lines only when it is drawn, a 平成 pupil of the same run never;
// each page gets the scan of its own edition's form, and a drawn one none.
TEST(PrintDialog, TheChosenWayAndEachEditionsScanReachThePages) {
    試験環境 env;
    writeBytes(env.データパス(), readBytes(testData(QStringLiteral("mixed-class.csv"))));
    const QString heiseiScan = env.app.filePath("平成.png"),
                  reiwaScan = env.app.filePath("令和.png");
    QImage(40, 60, QImage::Format_RGB32).save(heiseiScan);
    QImage(50, 70, QImage::Format_RGB32).save(reiwaScan);
    QString why;
    様式画像 image;
    image.パス = heiseiScan;
    ASSERT_TRUE(様式画像保存(env.c->PrintSettingsFile, 印刷パターン::様式1, image, &why));
    image.パス = reiwaScan;
    ASSERT_TRUE(
        様式画像保存(env.c->PrintSettingsFile, 印刷パターン::様式1, image, &why, 記録版::令和));

    frm印刷 d(*env.c, env.対話先);
    d.cbo印刷学年->setCurrentIndex(6);
    for (const char* name : {"|小松 大和 ", "|令和 花子 "})
        for (int i = 0; i < d.lst児童->count(); ++i)
            if (d.lst児童->item(i)->text().contains(QString::fromUtf8(name)))
                d.lst児童->item(i)->setSelected(true);
    ASSERT_EQ(d.選択行().size(), 2u);
    const bool reiwaFirst = d.リスト()[d.選択行()[0]].版 == 記録版::令和;
    const int heiseiPage = reiwaFirst ? 2 : 1, reiwaPage = reiwaFirst ? 1 : 2;
    struct Case {
        QRadioButton* way;
        bool scans;
        bool reiwaLines;
        QSize reiwaImage;  // empty: none
    };
    const Case cases[] = {
        {d.opt様式ごと, false, true, {}},
        {d.opt文字だけ, false, false, {}},
        {d.opt様式ごと, true, true, {}},
        {d.opt文字だけ, true, false, {50, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way->text().toStdString() + (c.scans ? " with scans" : ""));
        QTest::mouseClick(c.way, Qt::LeftButton);
        if (d.chk様式画像->isChecked() != c.scans) QTest::mouseClick(d.chk様式画像, Qt::LeftButton);
        ASSERT_EQ(d.chk様式画像->isChecked(), c.scans);
        記録面 record;
        ASSERT_TRUE(d.実行(record));
        ASSERT_EQ(record.ページ数(), 2);
        std::map<int, int> lines;
        for (const auto& l : record.線) ++lines[l.ページ];
        EXPECT_EQ(lines[heiseiPage], 0);
        EXPECT_EQ(lines[reiwaPage] > 0, c.reiwaLines);
        std::map<int, QSize> images;
        for (const auto& i : record.画像記録) images[i.ページ] = i.大きさ;
        EXPECT_EQ(images[heiseiPage], c.scans ? QSize(40, 60) : QSize());
        EXPECT_EQ(images[reiwaPage], c.reiwaImage);
    }
    EXPECT_TRUE(env.対話先.件数.empty());
}
