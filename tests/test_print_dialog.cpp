#include <gtest/gtest.h>

#include <QProcess>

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
    EXPECT_LT(all.indexOf("青木"), all.indexOf(env.c->リスト[3].児童_氏名.left(2)));

    // Changing the order year clears the selection.
    d.cboソート学年選択->setCurrentIndex(0);
    emit d.cboソート学年選択->activated(0);
    EXPECT_EQ(d.選択行(), (std::vector<int>{0}));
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
    EXPECT_TRUE(env.対話先.件数[0].本文.startsWith(
        "プリンタに問題があります。印刷設定「児童の氏名」の Shift_X"))
        << env.対話先.件数[0].本文.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(PrintButton, StoresTheEditsFirstAndRestoresTheWindowAfterwards) {
    試験環境 env(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    auto* w = new frmメイン(*env.c, env.対話先);
    w->show();
    w->lst児童->setCurrentRow(5);
    QApplication::processEvents();
    const QString key = env.c->リスト[5].児童キー;
    w->page1->txt進学先->setText(QStringLiteral("印刷前の編集"));
    bool seen = false;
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
        // The dialog reorders the shared list and leaves another pupil in the record.
        整理番号順ソート(env.c->リスト, 0, 0, 0);
        f.児童データ検索(env.c->リスト, 0, env.c->児童);
    };
    const QString lineBefore = w->lst児童->item(5)->text();
    w->cmd印刷->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(w->選択行(), 5);
    EXPECT_EQ(w->lst児童->item(5)->text(), lineBefore);
    EXPECT_EQ(env.c->リスト[5].児童キー, key);
    EXPECT_EQ(w->page1->txt進学先->text(), "印刷前の編集");
    w->close();
    QApplication::processEvents();
}
