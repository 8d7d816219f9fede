// The test main of the widget tests: one QApplication for all of them.
#include <gtest/gtest.h>

#include <QApplication>

#include "Qt日本語化.h"
#include "RuntimeDir.h"
#include "UiKit.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    実行時フォルダ用意();
    Qt日本語化 japanese;
    QApplication app(argc, argv);
    // As the program does: Qt's own texts in Japanese.
    japanese.適用();
    uikit::フォント置換登録();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
