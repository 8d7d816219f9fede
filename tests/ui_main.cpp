// The test main of the widget tests: one QApplication for all of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "RuntimeDir.h"
#include "UiKit.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    実行時フォルダ用意();
    QApplication app(argc, argv);
    // As the program does: Qt's own buttons in Japanese.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    uikit::フォント置換登録();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
