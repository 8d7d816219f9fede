/*
 * Provides a gtest fixture that opens a main window on a temporary copy of a data file, with grade
 * 4 saved as the default, and small helpers that drive it: choose a list row, a tab or a grade,
 * close the window, and read back the file's bytes or one pupil's stored record. open must run
 * first, as every helper uses w or env.
 */
#pragma once

// A main window on a copy of a data file, driven as a teacher drives it.
#include <gtest/gtest.h>

#include <QPointer>

#include "PupilDataFile.h"
#include "UiTestUtil.h"
#include "frmメイン.h"

namespace {

constexpr const char* kAoki = "20080403162927青木 悠真";

struct EditTest : ::testing::Test {
    std::unique_ptr<試験環境> env;
    frmメイン* w = nullptr;

    void open(const QString& data = QStringLiteral("class-35.csv")) {
        env = std::make_unique<試験環境>(data, QStringLiteral("4"));
        w = new frmメイン(*env->c, env->対話先);
        w->印刷ダイアログ = [] {};
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (w) {
            env->対話先.答え = {true};  // a test that left the window stuck still closes
            w->close();
            QApplication::processEvents();
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
    QByteArray bytes() const { return readBytes(env->データパス()); }
    int lineOf(const QString& name) const {
        for (int i = 0; i < w->lst児童->count(); ++i)
            if (w->lst児童->item(i)->text().contains(u'|' + name + u' ')) return i;
        return -1;
    }
    void click(int row) {
        w->lst児童->setFocus(Qt::MouseFocusReason);
        w->lst児童->setCurrentRow(row);
        QApplication::processEvents();
    }
    void tab(int n) {
        w->tab児童Data->setCurrentIndex(n - 1);
        QApplication::processEvents();
    }
    void grade(int n) {
        w->cbo学年選択->setCurrentIndex(n - 1);
        // setCurrentIndex alone does not emit activated, so it is emitted here as a user's choice
        // would emit it.
        emit w->cbo学年選択->activated(n - 1);
        QApplication::processEvents();
    }
    // The window deletes itself once closed.
    void closeWindow() {
        const QPointer<frmメイン> alive(w);
        w->close();
        QApplication::processEvents();
        // A window still alive but hidden counts as closed too; one that stayed open is left in w
        // for TearDown to close.
        if (!alive || !alive->isVisible()) w = nullptr;
    }
    PupilRecord stored(const QString& key) const {
        記録報告 quiet;
        PupilDataFile f(env->データパス(), quiet);
        auto list = f.児童リスト読込み();
        EXPECT_TRUE(list) << "the list no longer reads";
        PupilRecord r;
        if (!list) return r;
        // The last entry is never searched; with a duplicate key the later match overwrites r, and
        // no match returns a default record.
        for (size_t i = 0; i + 1 < list->size(); ++i)
            if ((*list)[i].児童キー == key) f.児童データ検索(*list, static_cast<int>(i), r);
        return r;
    }
};

}  // namespace
