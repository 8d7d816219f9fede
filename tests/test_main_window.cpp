#include <gtest/gtest.h>

#include <QLineEdit>

#include "UiTestUtil.h"
#include "frmメイン.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"

TEST(MainWindowLayout, PagesFitALaptopScreen) {
    試験環境 env;
    auto* w = new frmメイン(*env.c, env.対話先);
    w->show();
    // 1280 pixels less the pupil list leave about 940 for a page.
    for (QWidget* p : w->pic児童Data)
        EXPECT_LE(p->minimumSizeHint().width(), 940) << p->objectName().toStdString();
    w->close();
}
