// Classes of 40, 1,000 and 10,000 pupils whose lines are all of the current
// forms (679 fields, the list's edition marker at field 461), each command
// beside the cost of copying the same file once. The list reads past the
// fields it keeps to the marker on every line, so its ratio to the copy is
// the figure to watch; the table at the end prints the ratios.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "BenchCommon.h"
#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "PupilRecordLayout.h"

namespace {

using bench::中止;
using bench::失敗で中止;
using bench::書込み;
using bench::読込み;

// Converts text to the CP932 bytes the class files hold, and aborts the whole run when any
// character has no CP932 form.
QByteArray sjis(const QString& text) {
    auto bytes = cp932::encode(text);
    if (!bytes) 中止("cannot encode " + text.toStdString());
    return *bytes;
}

// The fixture's 35 pupils as lines of the current forms: their register and
// grade fields, the 平成 viewpoints emptied, Western years, and the current
// forms' items filled as a teacher fills them by the sixth grade.
std::vector<std::vector<QByteArray>> 雛形() {
    // Each line of the fixture is split into its fields, and the fields are rebuilt into a
    // current-form line.
    const QByteArray content = 読込み(QStringLiteral(MIZOREA_FIXTURES "/class-35.csv"));
    std::vector<std::vector<QByteArray>> lines;
    for (QByteArrayView line : 行分割(content)) {
        行走査 s(line);
        std::vector<QByteArray> f;
        while (const auto raw = s.次()) f.push_back(raw->toByteArray());
        // Both the current field count and the older one are accepted. Any other length means the
        // fixture is not what the rest of this function indexes into.
        if (f.size() != static_cast<size_t>(項目数) && f.size() != static_cast<size_t>(旧項目数))
            中止("unexpected line in class-35.csv");
        f.pop_back();          // 最終カラム
        f.resize(項目数 - 1);  // the older layout's line gains its two remarks
        // Clears 観点数 fields at the start of each grade's block. The block start is one-based,
        // hence the minus one; grade g begins 学年ブロック長 × g fields later.
        for (int g = 0; g < 学年数; ++g)
            for (int j = 0; j < 観点数; ++j)
                f[学年ブロック先頭 - 1 + 学年ブロック長 * g + j].clear();
        f[4] = sjis(QStringLiteral("令和"));
        f[5] = "2019";
        // From here fields are appended in order. The length check below catches any count that
        // drifts.
        f.push_back(sjis(令和マーク.toString()));
        f.push_back("");  // 名簿ID
        for (int g = 0; g < 学年数; ++g) f.push_back(QByteArray::number(2020 + g));
        for (int g = 0; g < 学年数; ++g) f.push_back(sjis(QStringLiteral("校長 一郎")));
        for (int g = 0; g < 学年数; ++g) f.push_back(sjis(QStringLiteral("担任 花子")));
        for (int g = 0; g < 学年数; ++g) {
            // Only subjects that 令和教科あり allows for the grade get a mark. Every fifth item is "A"
            // (j = 0, 5, 10, …) and the rest "B".
            for (int j = 0; j < 観点別学習状況数; ++j)
                f.push_back(令和教科あり(g, j / 令和観点数) ? QByteArray(j % 5 ? "B" : "A")
                                                            : QByteArray());
            f.push_back(外国語評定あり(g) ? "2" : "");
            f.push_back(
                sjis(QStringLiteral("友達の考えを聞き、自分の考えを深めた。&vbCrLf&"
                                    "進んで係の仕事に取り組んだ。")));
            f.push_back(外国語活動あり(g) ? sjis(QStringLiteral("英語の歌やゲームを楽しんだ。"))
                                          : QByteArray());
        }
        f.push_back(sjis(終端マーク.toString()));
        // The appended fields must land exactly on 令和項目数; one field too many or too few aborts.
        if (f.size() != static_cast<size_t>(令和項目数)) 中止("a 令和 line of the wrong length");
        lines.push_back(std::move(f));
    }
    if (lines.size() != 35) 中止("class-35.csv does not hold 35 pupils");
    return lines;
}

// Builds count pupil lines by cycling through the templates. The fixed seed makes the same file on
// every run, so timings compare across runs.
QByteArray 生成(const std::vector<std::vector<QByteArray>>& templates, int count) {
    std::mt19937 random(20190501);
    const QDateTime start(QDate(2020, 4, 1), QTime(9, 0));
    QByteArray out;
    for (int k = 0; k < count; ++k) {
        // Pupil 35 reuses template 0, pupil 36 template 1, and so on.
        std::vector<QByteArray> f = templates[static_cast<size_t>(k) % templates.size()];
        const QString name = QStringLiteral("令和 児童%1").arg(k);
        // Timestamps step 37 seconds per pupil, and the name carries k, so each line's first field
        // differs from every other.
        f[0] = sjis(start.addSecs(37LL * k).toString(QStringLiteral("yyyyMMddhhmmss")) + name);
        f[3] = sjis(name);
        for (int g = 0; g < 学年数; ++g) {
            // Groups pupils 35 at a time: k = 70 gives "3" in each grade.
            f[9 + g] = QByteArray::number(k / 35 + 1);
            // Roughly one time in twenty the field is left empty instead of holding k % 35 + 1.
            f[15 + g] = random() % 20 == 0 ? QByteArray() : QByteArray::number(k % 35 + 1);
        }
        // Every field is quoted and comma-joined, and each line ends in CRLF.
        for (size_t i = 0; i < f.size(); ++i) {
            if (i) out += ',';
            out += '"' + f[i] + '"';
        }
        out += "\r\n";
    }
    return out;
}

// One generated file and its size in bytes; the size feeds the table's MB row.
struct 学級 {
    QString path;
    qsizetype bytes = 0;
};

// Owns the temporary folder, so every generated and work file lives exactly as long as this
// object.
struct 入力 {
    QTemporaryDir dir;
    std::map<int, 学級> classes;

    // Writes the three class sizes and reads each back through the list. A file the list cannot
    // read stops the run before any timing.
    入力() {
        if (!dir.isValid()) 中止("cannot create a temporary folder");
        const auto templates = 雛形();
        for (int n : {40, 1000, 10000}) {
            const QString path = dir.filePath(QStringLiteral("reiwa-%1.csv").arg(n));
            const QByteArray content = 生成(templates, n);
            書込み(path, content);
            失敗で中止 abort;
            読込みエラー why;
            const auto list = PupilDataFile(path, abort).児童リスト読込み(&why);
            if (!list) 中止(path.toStdString() + ": " + why.文().toStdString());
            // The list must yield one more entry than pupils written, and its first entry must be
            // of the 令和 edition.
            if (list->size() != static_cast<size_t>(n) + 1 || list->front().版 != 記録版::令和)
                中止(path.toStdString() + " does not read back as the 令和 pupils written");
            classes[n] = 学級{path, content.size()};
        }
    }
    // Maps a benchmark's argument to its file; an argument without a generated class aborts.
    const 学級& of(const benchmark::State& state) const {
        const auto it = classes.find(static_cast<int>(state.range(0)));
        if (it == classes.end()) 中止("no class of that size");
        return it->second;
    }
};

// Set by main before any benchmark runs and cleared after the table prints. Every benchmark
// dereferences it.
入力* input = nullptr;

void Copy(benchmark::State& state) {
    // The baseline: one copy of the same class file, which the table divides every other time by.
    bench::複写計測(state, input->of(state).path, input->dir.filePath(QStringLiteral("copy.csv")));
}

void ListAndSort(benchmark::State& state) { bench::一覧計測(state, input->of(state).path); }

// Load, change one 令和 text, write the file back.
void Update(benchmark::State& state) {
    const 学級& c = input->of(state);
    const QString path = input->dir.filePath(QStringLiteral("work.csv"));
    書込み(path, 読込み(c.path));
    失敗で中止 abort;
    データ版 版;
    PupilDataFile file(path, abort, &版);
    読込みエラー why;
    auto list = file.児童リスト読込み(&why);
    if (!list) 中止(why.文().toStdString());
    // A middle pupil, e.g. 10001 / 2 = 5000 for the largest class.
    const int a = static_cast<int>(list->size()) / 2;
    PupilRecord r;
    if (!file.児童データ検索(*list, a, r) || r.版 != 記録版::令和) 中止("search failed");
    int n = 0;
    for (auto _ : state) {
        // A new text on each iteration, so every update writes a changed value rather than the
        // same one again.
        r.道徳[3] = QStringLiteral("道徳の書き直し %1 回目").arg(++n);
        if (!file.児童データ更新(*list, a, r)) 中止("update failed");
    }
}

// The same three sizes 入力 generates. Real time is used because the work is file I/O, not CPU.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(40)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(Copy)->Apply(sizes);
BENCHMARK(ListAndSort)->Apply(sizes);
BENCHMARK(Update)->Apply(sizes);

// The times per iteration, and at the end each beside the copy with the
// bound it is held to.
class 比較表 : public benchmark::ConsoleReporter {
  public:
    // Keeps one time in milliseconds per function and class size. With repetitions, the last run
    // of a size overwrites the earlier ones.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred ||
                run.run_name.args.empty())
                continue;
            // The size comes back from the run's argument text, e.g. "1000" gives 1000.
            ms_[run.run_name.function_name][std::atoi(run.run_name.args.c_str())] =
                run.GetAdjustedRealTime() *
                benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        // The usual console output is still printed for each run.
        ConsoleReporter::ReportRuns(runs);
    }

    // Reads input for the MB row, so it must run before main clears that pointer.
    void 表示() const {
        const auto copy = ms_.find("Copy");
        std::printf("\n%-14s", "令和 pupils");
        for (int n : {40, 1000, 10000}) std::printf("%22d", n);
        std::printf("\n%-14s", "file MB");
        for (int n : {40, 1000, 10000})
            std::printf("%22.1f", input->classes.count(n) ? input->classes.at(n).bytes / 1e6 : 0.0);
        std::printf("\n%-14s", "");
        for (int i = 0; i < 3; ++i) std::printf("%22s", "ms (x copy / bound)");
        std::printf("\n");
        // List read and sort within twice the copy at 1,000 and three times
        // at 10,000; an update within three times.
        const std::map<std::string, std::map<int, double>> bounds{
            {"ListAndSort", {{1000, 2.0}, {10000, 3.0}}},
            {"Update", {{1000, 3.0}, {10000, 3.0}}},
        };
        for (const char* name : {"Copy", "ListAndSort", "Update"}) {
            const auto row = ms_.find(name);
            if (row == ms_.end()) continue;
            std::printf("%-14s", name);
            for (int n : {40, 1000, 10000}) {
                // A size that did not run shows "-". snprintf truncates anything longer than the
                // cell.
                char cell[48] = "-";
                const auto it = row->second.find(n);
                if (it != row->second.end()) {
                    std::snprintf(cell, sizeof cell, "%.3f", it->second);
                    // A ratio is shown only when the copy ran at that size and took a nonzero
                    // time.
                    if (copy != ms_.end() && copy->second.count(n) && copy->second.at(n) > 0) {
                        const double ratio = it->second / copy->second.at(n);
                        const auto b = bounds.find(name);
                        const double bound =
                            b != bounds.end() && b->second.count(n) ? b->second.at(n) : 0.0;
                        // For example, 6 ms against a 2 ms copy prints "6.000 (3.00 / 3)" at
                        // 10,000 pupils. At 1,000, where the bound is 2, it gains "!". The 40 size
                        // has no bound and shows only the ratio.
                        if (bound > 0)
                            std::snprintf(cell, sizeof cell, "%.3f (%.2f / %.0f%s)", it->second,
                                          ratio, bound, ratio <= bound ? "" : "!");
                        else
                            std::snprintf(cell, sizeof cell, "%.3f (%.2f)", it->second, ratio);
                    }
                }
                std::printf("%22s", cell);
            }
            std::printf("\n");
        }
    }

  private:
    std::map<std::string, std::map<int, double>> ms_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Generation happens after the flags are checked, so a bad flag exits without writing any
    // files.
    入力 generated;
    input = &generated;
    比較表 reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after every run finishes, while generated is still alive.
    reporter.表示();
    benchmark::Shutdown();
    input = nullptr;
    return 0;
}
