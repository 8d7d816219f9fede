// Importing a roster of 1,000 pupils into a class of 1,000, beside the cost
// of copying the class file once: a next year's roster whose pupils are all
// in the class (each line gets its grade's class and number), and one whose
// pupils are all new (each becomes a line at the end). Both read the
// OneRoster set, match, keep the file as it was as its backup and rewrite
// it; the table at the end prints the ratios to the copy (bound 3). Run with
// repetitions: the table takes the fastest of each, e.g.
//   bench_roster --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "BenchCommon.h"
#include "CIniFile.h"
#include "Cp932.h"
#include "PupilDataFile.h"
#include "バックアップ.h"
#include "名簿.h"

namespace {

using bench::中止;
using bench::書込み;
using bench::読込み;

constexpr int k人数 = 1000;

QByteArray sjis(const QString& text) {
    auto bytes = cp932::encode(text);
    if (!bytes) 中止("cannot encode " + text.toStdString());
    return *bytes;
}

// A class of the current forms filled as a teacher fills it by the sixth
// grade, each pupil with its roster id.
QByteArray 学級生成() {
    QByteArray out;
    CIniFile none;  // no common input: the fields below are what matters
    for (int k = 0; k < k人数; ++k) {
        PupilListEntry e;
        e.版 = 記録版::令和;
        e.児童_氏名 = QStringLiteral("名簿 児童%1").arg(k);
        e.児童_ふりがな = QStringLiteral("めいぼ じどう");
        e.児童_性別 = k % 2 ? QStringLiteral("女") : QStringLiteral("男");
        e.児童_生年月日 = {QStringLiteral("2019"), QString::number(k % 12 + 1),
                           QString::number(k % 28 + 1)};
        e.児童_現住所 = QStringLiteral("翠川県鈴鳴市ほたる川町三丁目1番1号");
        PupilRecord r = PupilDataFile::新規児童記録(none, 記録版::令和);
        r.名簿ID = QStringLiteral("id%1").arg(k);
        r.学級[0] = QString::number(k / 35 + 1);
        r.整理番号[0] = QString::number(k % 35 + 1);
        for (int g = 0; g < 学年数; ++g) {
            r.道徳[g] = QStringLiteral(
                "友達の考えを聞き、自分の考えを深めた。\r\n"
                "進んで係の仕事に取り組んだ。");
            r.総合所見[g] =
                QStringLiteral("学級のまとめ役として、友達の意見をよく聞いて行動した。");
            for (int i = 0; i < 出欠数; ++i) r.出欠の記録[g][i] = 200 - i;
        }
        const auto body = PupilDataFile::行本体作成(e, r);
        if (!body) 中止("a class line could not be made");
        out += '"' + sjis(QStringLiteral("2025040109%1").arg(k, 4, 10, QChar(u'0')) + e.児童_氏名) +
               "\"," + *body;
    }
    return out;
}

// A OneRoster set of one homeroom class of 1,000 second-graders; ids from
// first (those of the class: all in it; others: all new).
void 名簿生成(const QString& folder, int first) {
    if (!QDir().mkpath(folder)) 中止("cannot make " + folder.toStdString());
    QByteArray users =
        "sourcedId,status,enabledUser,givenName,familyName,grades,metadata.jp.kanaGivenName,"
        "metadata.jp.kanaFamilyName\n";
    QByteArray enrollments =
        "sourcedId,status,classSourcedId,schoolSourcedId,userSourcedId,role,beginDate,endDate,"
        "metadata.jp.ShussekiNo\n";
    QByteArray demographics = "sourcedId,status,birthDate,sex\n";
    for (int k = 0; k < k人数; ++k) {
        const QByteArray id = "id" + QByteArray::number(first + k);
        users += id + ",active,true," + QStringLiteral("児童%1").arg(first + k).toUtf8() + "," +
                 QStringLiteral("名簿").toUtf8() + ",P2," + QStringLiteral("ジドウ").toUtf8() +
                 "," + QStringLiteral("メイボ").toUtf8() + "\n";
        enrollments += "e" + QByteArray::number(k) + ",active,c1,s1," + id + ",student,,," +
                       QByteArray::number(k + 1) + "\n";
        demographics += id + ",active,2019-" + QByteArray::number(k % 12 + 101).right(2) + "-" +
                        QByteArray::number(k % 28 + 101).right(2) +
                        (k % 2 ? ",female\n" : ",male\n");
    }
    書込み(folder + "/manifest.csv", "propertyName,value\noneroster.version,1.2\n");
    書込み(folder + "/users.csv", users);
    書込み(folder + "/classes.csv",
           "sourcedId,status,title,grades,classCode,classType\nc1,active,2年1組,P2,1,homeroom\n");
    書込み(folder + "/enrollments.csv", enrollments);
    書込み(folder + "/demographics.csv", demographics);
}

struct 入力 {
    QTemporaryDir dir;
    QString 学級, 進級名簿, 新規名簿;
    qsizetype bytes = 0;

    入力() {
        if (!dir.isValid()) 中止("cannot create a temporary folder");
        学級 = dir.filePath(QStringLiteral("class-1000.csv"));
        const QByteArray content = 学級生成();
        書込み(学級, content);
        bytes = content.size();
        進級名簿 = dir.filePath(QStringLiteral("next-year"));
        新規名簿 = dir.filePath(QStringLiteral("new-pupils"));
        名簿生成(進級名簿, 0);
        名簿生成(新規名簿, k人数);
    }
};

入力* input = nullptr;

void Copy(benchmark::State& state) {
    bench::複写計測(state, input->学級, input->dir.filePath(QStringLiteral("copy.csv")));
}

// Each run starts from the same class file; its backups get a minute each.
void 取込計測(benchmark::State& state, const QString& rosterPath, int 新規, int 既存) {
    const QString path = input->dir.filePath(QStringLiteral("work/児童データ.csv"));
    QDir().mkpath(input->dir.filePath(QStringLiteral("work")));
    const QByteArray start = 読込み(input->学級);
    CIniFile common;
    バックアップ backups;
    backups.整理する = false;
    QDateTime clock(QDate(2026, 4, 6), QTime(8, 0));
    backups.今 = [&clock] { return clock; };
    for (auto _ : state) {
        state.PauseTiming();
        書込み(path, start);
        clock = clock.addSecs(60);
        state.ResumeTiming();
        QString why;
        const auto roster = 名簿読込み(rosterPath, 名簿読込指定{QDate(2026, 4, 6)}, &why);
        if (!roster) 中止(why.toStdString());
        取込結果 result;
        if (!名簿取込み(path, *roster, {}, common, clock, nullptr, &backups, result, &why))
            中止(why.toStdString());
        if (result.新規数 != 新規 || result.更新数 != 既存)
            中止("the import did not take every pupil");
    }
}

// Where the time of a next-year import goes: reading the roster alone, and
// making the new content in memory without the copy and the write.
void ReadRoster(benchmark::State& state) {
    for (auto _ : state) {
        QString why;
        const auto roster = 名簿読込み(input->進級名簿, 名簿読込指定{QDate(2026, 4, 6)}, &why);
        if (!roster || roster->児童.size() != k人数) 中止("the roster did not read");
    }
}
void NewContent(benchmark::State& state) {
    const QByteArray start = 読込み(input->学級);
    QString why;
    const auto roster = 名簿読込み(input->進級名簿, 名簿読込指定{QDate(2026, 4, 6)}, &why);
    if (!roster) 中止(why.toStdString());
    CIniFile common;
    for (auto _ : state) {
        取込結果 result;
        const auto out = 名簿取込内容(start, *roster, {}, common, QDateTime(), result, &why);
        if (!out || result.更新数 != k人数) 中止("the import did not take every pupil");
    }
}

void NextYear(benchmark::State& state) { 取込計測(state, input->進級名簿, 0, k人数); }
void NewPupils(benchmark::State& state) { 取込計測(state, input->新規名簿, k人数, 0); }

BENCHMARK(Copy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadRoster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NewContent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NextYear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NewPupils)->Unit(benchmark::kMillisecond)->UseRealTime();

class 比較表 : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // Of repetitions, the fastest: the others waited on the machine.
            const double ms = run.GetAdjustedRealTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto [at, fresh] = ms_.emplace(run.run_name.function_name, ms);
            if (!fresh) at->second = std::min(at->second, ms);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void 表示() const {
        std::printf("\nload average %s at the start, %s at the end\n", 開始負荷_.c_str(),
                    bench::負荷().c_str());
        std::printf("class of %d pupils, %.1f MB; roster of %d\n", k人数, input->bytes / 1e6,
                    k人数);
        const auto copy = ms_.find("Copy");
        for (const char* name : {"Copy", "ReadRoster", "NewContent", "NextYear", "NewPupils"}) {
            const auto it = ms_.find(name);
            if (it == ms_.end()) continue;
            if (copy == ms_.end() || copy->second <= 0 || it == copy) {
                std::printf("%-10s %9.3f ms\n", name, it->second);
                continue;
            }
            const double ratio = it->second / copy->second;
            std::printf("%-10s %9.3f ms  (%.2f x copy / bound 3%s)\n", name, it->second, ratio,
                        ratio <= 3 ? "" : "!");
        }
    }

  private:
    std::map<std::string, double> ms_;
    std::string 開始負荷_ = bench::負荷();
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    入力 generated;
    input = &generated;
    比較表 reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.表示();
    benchmark::Shutdown();
    input = nullptr;
    return 0;
}
