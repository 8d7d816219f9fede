#pragma once

// What the benches of the data file share: stopping on any failure (a
// failure is fast, and its time would read as a good figure), reading and
// writing their inputs, and the two rows every class size is measured
// against: copying the file once, and reading the list and sorting it.
#include <benchmark/benchmark.h>
#include <errno.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileIo.h"
#include "PupilDataFile.h"

namespace bench {

[[noreturn]] inline void 中止(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::fflush(stderr);
    std::abort();
}

inline QByteArray 読込み(const QString& path) {
    QString why;
    auto content = fileio::ファイル読込み(path, &why);
    if (!content) 中止(path.toStdString() + ": " + why.toStdString());
    return *content;
}

inline void 書込み(const QString& path, QByteArrayView content) {
    QString why;
    if (!fileio::ファイル置換(path, content, &why))
        中止(path.toStdString() + ": " + why.toStdString());
}

struct 失敗で中止 final : 報告先 {
    void 警告(const QString& 題, const QString& 本文) override {
        中止((題 + u' ' + 本文).toStdString());
    }
};

// Read the file and write the same bytes atomically elsewhere: what every
// rewrite pays anyway.
// The load averages of the last 1, 5 and 15 minutes: other work on the
// machine slows the commands and the copy alike only while it lasts.
inline std::string 負荷() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "?";
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() < 3 ? "?" : (parts[0] + ' ' + parts[1] + ' ' + parts[2]).toStdString();
}

inline void 複写計測(benchmark::State& state, const QString& from, const QString& to) {
    for (auto _ : state) {
        QString why;
        auto content = fileio::ファイル読込み(from, &why);
        if (!content || !fileio::ファイル置換(to, *content, &why)) 中止(why.toStdString());
    }
}

inline void 一覧計測(benchmark::State& state, const QString& path) {
    失敗で中止 abort;
    データ版 版;
    const PupilDataFile f(path, abort, &版);
    for (auto _ : state) {
        auto list = f.児童リスト読込み();
        if (!list) 中止("the list did not read");
        整理番号順ソート(*list, 3, 0, 0);
        benchmark::DoNotOptimize(list);
    }
}

}  // namespace bench
