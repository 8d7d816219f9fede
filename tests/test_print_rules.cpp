// The print dialog of the program and mizorea-tool print read the user's
// settings and the print settings file by the same rules: given the same
// files, both print the same page or both refuse with the same message.
#include <gtest/gtest.h>

#include <QProcess>
#include <functional>

#include "Cp932.h"
#include "UiTestUtil.h"
#include "frm印刷.h"

namespace {

// A class folder and a settings folder where the tool looks for them too.
struct 印刷環境 {
    QTemporaryDir root;
    QString app = root.filePath("app");
    QString config = root.filePath("config");
    QString settings = config + "/" + AppSettings::アプリ名;
    QString printSettings = app + "/印刷設定.ini";
    印刷環境() {
        QDir().mkpath(app);
        writeBytes(app + "/児童データ.csv", readBytes(fixture("class-35.csv")));
        writeBytes(printSettings, readBytes(fixture("印刷設定.ini")));
        writeBytes(app + "/共通入力.cfg", readBytes(fixture("共通入力.cfg")));
    }
};

struct 結果 {
    QString message;  // empty when a PDF was saved
    QString text;     // of the PDF
    std::string show() const { return (message.isEmpty() ? text : message).toStdString(); }
};

QString pdfText(const QString& pdf) {
    if (!QFile::exists(pdf)) return {};
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QString kName = QStringLiteral("青木 悠真");

// The program: start-up, then PDFに保存 of one pupil, grade 4, 様式1.
結果 dialogRun(印刷環境& e) {
    記録対話 対話先;
    アプリ文脈 c(e.app, e.settings);
    起動ロック lock;
    if (起動処理(c, lock, 対話先) != 起動結果::成功) return {"start-up failed", {}};
    frm印刷 d(c, 対話先);
    d.cbo印刷学年->setCurrentIndex(3);
    for (size_t i = 0; i + 1 < d.リスト().size(); ++i)
        if (d.リスト()[i].児童_氏名 == kName)
            d.lst児童->item(static_cast<int>(i))->setSelected(true);
    const QString pdf = e.root.filePath("dialog.pdf");
    d.PDF保存先 = [&] { return pdf; };
    d.cmdPDF保存_Click();
    QStringList said;
    for (const auto& m : 対話先.保存の知らせ以外()) said << m.本文;
    return {said.join(u'\n'), pdfText(pdf)};
}

// The tool on the same files, as a user runs it; without naming the print
// settings when named is false.
結果 toolRun(印刷環境& e, bool named = true) {
    記録報告 quiet;
    const auto list = PupilDataFile(e.app + "/児童データ.csv", quiet).児童リスト読込み();
    QString key;
    for (const auto& entry : *list)
        if (entry.児童_氏名 == kName) key = entry.児童キー;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", e.config);
    env.insert("TMPDIR", e.root.path());
    env.remove("QT_QPA_PLATFORM");
    QProcess tool;
    tool.setProcessEnvironment(env);
    const QString pdf = e.root.filePath("tool.pdf");
    QStringList args{
        "print", e.app + "/児童データ.csv", "--pattern", "1", "--grade", "4", "--key", key, "--pdf",
        pdf};
    if (named) args << "--print-settings" << e.printSettings;
    tool.start(QStringLiteral(MIZOREA_TOOL), args);
    if (!tool.waitForFinished(60000)) return {"timed out", {}};
    QString err = QString::fromUtf8(tool.readAllStandardError());
    if (err.endsWith(u'\n')) err.chop(1);
    if (tool.exitCode() == 0 && !err.isEmpty()) err.prepend("exit 0 with: ");
    if (tool.exitCode() != 0 && err.isEmpty()) err = "exit 1 without a message";
    return {err, pdfText(pdf)};
}

void 設定(印刷環境& e, const char* key, const char* value) {
    AppSettings(e.settings).保存(key, value);
}

void 印刷設定(印刷環境& e, const char* item, const char* key, const char* value) {
    CIniFile ini;
    ini.setFile(e.printSettings);
    ini.SetString(key, value, QString::fromUtf8(item));
}

}  // namespace

TEST(PrintRules, TheDialogAndTheToolReadTheSettingsAlike) {
    印刷環境 plain;
    const 結果 baseline = dialogRun(plain);
    ASSERT_EQ(baseline.message, "");
    ASSERT_TRUE(baseline.text.contains(kName)) << baseline.show();

    struct Case {
        const char* what;
        std::function<void(印刷環境&)> 準備;
        QString fails;  // empty: the page of the plain settings; {file}: the print settings
    };
    const Case cases[] = {
        // Outside their range the defaults serve, never a cast of the number.
        {"DefPrint 1e30", [](印刷環境& e) { 設定(e, "DefPrint", "1e30"); }, ""},
        {"DefPrint 65536", [](印刷環境& e) { 設定(e, "DefPrint", "65536"); }, ""},
        {"DefPrint 0.7 rounds to 1", [](印刷環境& e) { 設定(e, "DefPrint", "0.7"); }, ""},
        {"DefFontSize 1e308", [](印刷環境& e) { 設定(e, "DefFontSize", "1e308"); }, ""},
        // A shift is read at every run and stops it.
        {"XX_Shift that is no number", [](印刷環境& e) { 設定(e, "XX_Shift", "1cm"); },
         "設定 XX_Shift（全体の横の印字位置）の値「1cm」が数値ではありません。"},
        {"YY_Shift off every page", [](印刷環境& e) { 設定(e, "YY_Shift", "1e6"); },
         "設定 YY_Shift（全体の縦の印字位置）の値「1e6」が範囲"},
        {"a font size no box holds",
         [](印刷環境& e) { 印刷設定(e, "児童の氏名", "FontSize", "1000"); },
         "「氏名」（学籍の記録・児童）の印刷設定で、文字の大きさ（FontSize）の値「1000」が範囲"
         "（1 から 72 ポイントまで）を超えています。"},
        {"a font size of almost nothing",
         [](印刷環境& e) { 印刷設定(e, "児童のふりがな", "FontSize", "0.5"); },
         "「ふりがな」（学籍の記録・児童）の印刷設定で、文字の大きさ（FontSize）の値「0.5」が範囲"},
        {"print settings saved as UTF-8",
         [](印刷環境& e) {
             writeBytes(e.printSettings, cp932::decode(readBytes(e.printSettings)).toUtf8());
         },
         "印刷設定ファイル {file} は UTF-8 で保存されています"},
    };
    for (const Case& c : cases) {
        印刷環境 e;
        c.準備(e);
        const QByteArray data = readBytes(e.app + "/児童データ.csv");
        const QByteArray settings = readBytes(e.printSettings);
        const 結果 program = dialogRun(e);
        const 結果 tool = toolRun(e);
        if (c.fails.isEmpty()) {
            EXPECT_EQ(program.message, "") << c.what;
            EXPECT_EQ(tool.message, "") << c.what;
            EXPECT_TRUE(program.text == baseline.text) << c.what << "\n" << program.show();
            EXPECT_TRUE(tool.text == baseline.text) << c.what << "\n" << tool.show();
        } else {
            const QString says = QString(c.fails).replace("{file}", e.printSettings);
            EXPECT_TRUE(program.message.contains(says)) << c.what << "\n" << program.show();
            EXPECT_EQ(tool.message, program.message) << c.what;
            EXPECT_EQ(program.text, "") << c.what;
            EXPECT_EQ(tool.text, "") << c.what;
        }
        EXPECT_EQ(readBytes(e.app + "/児童データ.csv"), data) << c.what;
        EXPECT_EQ(readBytes(e.printSettings), settings) << c.what;
    }
}

// Without --print-settings the tool prints with the file the program prints
// with (the one the settings remember), not with every default.
TEST(PrintRules, TheToolWithoutPrintSettingsUsesTheProgramsFile) {
    印刷環境 e;
    印刷設定(e, "児童の氏名", "Print", "0");
    印刷設定(e, "学校名", "Shift_X", "+567");
    const 結果 program = dialogRun(e);  // the start-up remembers the file
    ASSERT_EQ(program.message, "");
    ASSERT_FALSE(program.text.contains(kName)) << program.show();
    const 結果 tool = toolRun(e, false);
    EXPECT_EQ(tool.message, "");
    EXPECT_TRUE(tool.text == program.text) << tool.show();
}
