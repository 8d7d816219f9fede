// The core's hot paths: the look-ups of a print run and the full scans that
// every pupil command makes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "CIniFile.h"
#include "PupilDataFile.h"

namespace {

QString fixture(const char* name) {
    return QStringLiteral(MIZOREA_FIXTURES) + u'/' + QString::fromUtf8(name);
}

// A print run asks for every item's settings, thousands of times a class.
void IniLookup(benchmark::State& state) {
    CIniFile ini;
    ini.setFile(fixture("印刷設定.ini"));
    const QString section = QStringLiteral("総合所見 4学年");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ini.GetString(QStringLiteral("Font"), QStringLiteral("x"), section));
        benchmark::DoNotOptimize(
            ini.GetString(QStringLiteral("FontSize"), QStringLiteral("10"), section));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(IniLookup);

void PupilList(benchmark::State& state) {
    報告なし quiet;
    PupilDataFile f(fixture("class-35.csv"), quiet);
    for (auto _ : state) {
        auto list = f.児童リスト読込み();
        整理番号順ソート(*list, 3, 0, 0);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(PupilList);

void LoadPupil(benchmark::State& state) {
    報告なし quiet;
    PupilDataFile f(fixture("class-35.csv"), quiet);
    const auto list = *f.児童リスト読込み();
    for (auto _ : state) {
        PupilRecord r;
        f.児童データ検索(list, 30, r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(LoadPupil);

// Load, change, write the whole file back atomically (flushed to disk).
void UpdatePupil(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("児童データ.csv");
    QFile::copy(fixture("class-35.csv"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    報告なし quiet;
    PupilDataFile f(path, quiet);
    const auto list = *f.児童リスト読込み();
    PupilRecord r;
    f.児童データ検索(list, 30, r);
    int n = 0;
    for (auto _ : state) {
        r.総合所見[3] = QString::number(++n);
        f.児童データ更新(list, 30, r);
    }
}
BENCHMARK(UpdatePupil);

}  // namespace

BENCHMARK_MAIN();
