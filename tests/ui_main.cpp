// The test main of the widget tests: one QApplication for all of them.
#include <gtest/gtest.h>

#include <QApplication>

#include "UiKit.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    uikit::フォント置換登録();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
