// The pupil commands on classes of 40, 1,000 and 10,000 pupils, each beside
// the cost of copying the same file once (read it, write the same bytes
// atomically): every rewrite pays that copy anyway, so the ratio is what the
// code adds on top of the disk. The table at the end prints the ratios, and
// what the backup before the first save of a day adds to a save.
//
// Update, Delete and Append are the rewrites alone, without the backup copy
// (their file has no backups); DeleteWithCopy and UpdateFirstOfDay are the
// commands as the teacher triggers them, the copy of the file into the
// backups included. Under a shared machine's load, run the rows together
// with repetitions: the table takes the fastest of each, e.g.
//   bench_core --benchmark_filter='(Copy|Update|Delete|Append)/10000'
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "BenchCommon.h"
#include "CIniFile.h"
#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "バックアップ.h"

namespace {

using bench::中止;
using bench::失敗で中止;
using bench::書込み;
using bench::読込み;

QString fixture(const char* name) {
    return QStringLiteral(MIZOREA_FIXTURES) + u'/' + QString::fromUtf8(name);
}

QByteArray 引用(QByteArrayView raw) { return '"' + raw.toByteArray() + '"'; }

QByteArray sjis(const QString& text) {
    auto bytes = cp932::encode(text);
    if (!bytes) 中止("cannot encode " + text.toStdString());
    return *bytes;
}

// Pupils made from the fixture's lines: each takes the fields of one of the
// 35, under a new key, a new name and the numbers of a school where classes
// are listed together. The numbers run 1 to 35 within each class, so every
// number appears once per class, and about one pupil in twenty has none in
// a grade (transferred in later, or not yet numbered).
QByteArray 生成(const std::vector<std::vector<QByteArray>>& templates, int count) {
    static const char16_t* const 姓[] = {u"佐藤",   u"鈴木", u"高橋", u"田中", u"伊藤", u"渡辺",
                                         u"山本",   u"中村", u"小林", u"加藤", u"吉田", u"山田",
                                         u"佐々木", u"山口", u"松本", u"井上", u"木村", u"林",
                                         u"斎藤",   u"清水", u"山崎", u"森",   u"池田", u"橋本"};
    static const char16_t* const 名[] = {u"蓮",   u"陽葵", u"湊",   u"凛",   u"蒼",   u"結菜",
                                         u"樹",   u"芽依", u"大翔", u"紬",   u"悠真", u"葵",
                                         u"律",   u"心春", u"朝陽", u"美月", u"颯",   u"結衣",
                                         u"奏太", u"咲良", u"陸",   u"莉子", u"新",   u"澪"};
    std::mt19937 random(20080403);
    const QDateTime start(QDate(2008, 4, 3), QTime(9, 0));
    QByteArray out;
    for (int k = 0; k < count; ++k) {
        std::vector<QByteArray> f = templates[static_cast<size_t>(k) % templates.size()];
        const QString name = QString::fromUtf16(姓[random() % std::size(姓)]) + u' ' +
                             QString::fromUtf16(名[random() % std::size(名)]);
        const QString key = start.addSecs(37LL * k).toString(QStringLiteral("yyyyMMddhhmmss"));
        f[0] = sjis(key + name);
        f[3] = sjis(name);
        const int klass = k / 35 + 1;
        for (int g = 0; g < 学年数; ++g) {
            f[9 + g] = QByteArray::number(klass);
            f[15 + g] = random() % 20 == 0 ? QByteArray() : QByteArray::number(k % 35 + 1);
        }
        for (size_t i = 0; i < f.size(); ++i) {
            if (i) out += ',';
            out += 引用(f[i]);
        }
        out += "\r\n";
    }
    return out;
}

// The fields of each fixture line, checked to give the line back when
// joined again, so the generated lines are written as the program writes.
std::vector<std::vector<QByteArray>> 雛形() {
    const QByteArray content = 読込み(fixture("class-35.csv"));
    std::vector<std::vector<QByteArray>> lines;
    for (QByteArrayView line : 行分割(content)) {
        行走査 s(line);
        std::vector<QByteArray> fields;
        QByteArray again;
        while (const auto raw = s.次()) {
            if (!again.isEmpty()) again += ',';
            again += 引用(*raw);
            fields.push_back(raw->toByteArray());
        }
        if (again != line || fields.size() < 21) 中止("unexpected line in class-35.csv");
        lines.push_back(std::move(fields));
    }
    if (lines.size() != 35) 中止("class-35.csv does not hold 35 pupils");
    return lines;
}

struct 学級 {
    QString path;
    qsizetype bytes = 0;
};

// The generated classes, made once before the first benchmark runs.
struct 入力 {
    QTemporaryDir dir;
    std::map<int, 学級> classes;
    QString common = fixture("共通入力.cfg");

    入力() {
        if (!dir.isValid()) 中止("cannot create a temporary folder");
        if (!fileio::ファイル存在(common)) 中止(common.toStdString() + " is missing");
        const auto templates = 雛形();
        for (int n : {40, 1000, 10000}) {
            const QString path = dir.filePath(QStringLiteral("class-%1.csv").arg(n));
            const QByteArray content = 生成(templates, n);
            書込み(path, content);
            失敗で中止 abort;
            読込みエラー why;
            const auto list = PupilDataFile(path, abort).児童リスト読込み(&why);
            if (!list) 中止(path.toStdString() + ": " + why.文().toStdString());
            if (list->size() != static_cast<size_t>(n) + 1)
                中止(path.toStdString() + " does not read back as the pupils written");
            classes[n] = 学級{path, content.size()};
        }
    }
    const 学級& of(const benchmark::State& state) const {
        const auto it = classes.find(static_cast<int>(state.range(0)));
        if (it == classes.end()) 中止("no class of that size");
        return it->second;
    }
};

入力* input = nullptr;

// A working copy of a class, so that writes never touch the others.
struct 作業 {
    QString path;
    QByteArray original;
    失敗で中止 abort;
    データ版 版;
    PupilDataFile file;
    児童リスト list;

    explicit 作業(const 学級& c)
        : path(input->dir.filePath(QStringLiteral("work.csv"))),
          original(読込み(c.path)),
          file(path, abort, &版) {
        reset();
        読込みエラー why;
        auto read = file.児童リスト読込み(&why);
        if (!read) 中止(why.文().toStdString());
        list = std::move(*read);
    }
    // The class as it was, and the stamp of having read it.
    void reset() {
        書込み(path, original);
        版 = データ版::内容から(original);
    }
    int last() const { return static_cast<int>(list.size()) - 2; }
};

void Copy(benchmark::State& state) {
    bench::複写計測(state, input->of(state).path, input->dir.filePath(QStringLiteral("copy.csv")));
}

void ListAndSort(benchmark::State& state) { bench::一覧計測(state, input->of(state).path); }

// The last line: the search scans the whole file.
void LoadLast(benchmark::State& state) {
    作業 w(input->of(state));
    for (auto _ : state) {
        PupilRecord r;
        if (!w.file.児童データ検索(w.list, w.last(), r)) 中止("search failed");
        benchmark::DoNotOptimize(r);
    }
}

// Load, change one text, write the file back: what leaving a pupil costs.
void Update(benchmark::State& state) {
    作業 w(input->of(state));
    const int a = w.last() / 2;
    PupilRecord r;
    if (!w.file.児童データ検索(w.list, a, r)) 中止("search failed");
    int n = 0;
    for (auto _ : state) {
        r.総合所見[3] = QStringLiteral("所見の書き直し %1 回目").arg(++n);
        if (!w.file.児童データ更新(w.list, a, r)) 中止("update failed");
    }
}

void Delete(benchmark::State& state) {
    作業 w(input->of(state));
    const int a = w.last() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
        if (!w.file.児童データ削除(w.list, a)) 中止("delete failed");
    }
}

void 控え削除(const QString& path);

// The delete as the window makes it: a copy of the class into the backups
// first, then the rewrite.
void DeleteWithCopy(benchmark::State& state) {
    作業 w(input->of(state));
    バックアップ backups;
    backups.今 = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); };
    const PupilDataFile file(w.path, w.abort, &w.版, &backups);
    const int a = w.last() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        控え削除(w.path);
        state.ResumeTiming();
        if (!file.児童データ削除(w.list, a)) 中止("delete failed");
    }
    if (バックアップ::一覧(w.path).size() != 1) 中止("the delete made no copy");
    控え削除(w.path);
}

void Append(benchmark::State& state) {
    作業 w(input->of(state));
    CIniFile common;
    common.setFile(input->common);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        const QString name = QStringLiteral("新入 %1").arg(++n);
        state.ResumeTiming();
        if (!w.file.児童データ新規登録(QStringLiteral("20120110083012") + name, name, common))
            中止("append failed");
    }
}

// The copies of the working file, removed between runs so that every run
// finds the folder as the one before found it.
void 控え削除(const QString& path) {
    for (const バックアップ::項目& item : バックアップ::一覧(path))
        if (!QFile::remove(item.パス)) 中止("cannot remove " + item.パス.toStdString());
}

// One copy of the class as a command holds it, into the folder beside it.
void Backup(benchmark::State& state) {
    作業 w(input->of(state));
    バックアップ backups;
    backups.今 = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); };
    for (auto _ : state) {
        state.PauseTiming();
        控え削除(w.path);
        state.ResumeTiming();
        QString why;
        if (!backups.作成(w.path, w.original, バックアップ::操作::削除, &why))
            中止(why.toStdString());
    }
    控え削除(w.path);
}

// The update of one pupil with the backups on: the first save of a day
// copies the file before writing it; a later save only looks for the day's
// copy. history copies of the year before are in the folder too, as a
// year's use leaves them (small ones: only their names are looked at).
void 日付つき更新(benchmark::State& state, bool first, int history = 0) {
    作業 w(input->of(state));
    バックアップ backups;
    backups.今 = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); };
    // The history stays whole: the count at the end checks the day's copy.
    backups.整理する = history == 0;
    const PupilDataFile file(w.path, w.abort, &w.版, &backups);
    const int a = w.last() / 2;
    PupilRecord r;
    if (!file.児童データ検索(w.list, a, r)) 中止("search failed");
    控え削除(w.path);
    QString why;
    for (int i = 0; i < history; ++i) {
        バックアップ past;
        past.今 = [i] { return QDateTime(QDate(2026, 12, 12).addDays(-i * 4), QTime(9, 0)); };
        past.整理する = false;
        QString made;
        if (!past.作成(w.path, "x", バックアップ::操作::保存, &why, &made) || made.isEmpty())
            中止(why.toStdString());
    }
    if (!first && !backups.作成(w.path, w.original, バックアップ::操作::保存, &why))
        中止(why.toStdString());
    int n = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            控え削除(w.path);
            state.ResumeTiming();
        }
        r.総合所見[3] = QStringLiteral("所見の書き直し %1 回目").arg(++n);
        if (!file.児童データ更新(w.list, a, r)) 中止("update failed");
    }
    if (バックアップ::一覧(w.path).size() != static_cast<size_t>(history) + 1)
        中止("the day's copy was not made once");
    控え削除(w.path);
}
void UpdateFirstOfDay(benchmark::State& state) { 日付つき更新(state, true); }
void UpdateLaterInDay(benchmark::State& state) { 日付つき更新(state, false); }
// A later save with a year of copies in the folder: the look for the day's
// copy must not grow with them.
void UpdateLaterYear(benchmark::State& state) { 日付つき更新(state, false, 80); }

// The built tool as a teacher runs it, its output thrown away; the peak of
// its memory in KB. The peak is read as the tool exits, from its own memory:
// what the kernel keeps for a child counts the memory of the process it was
// started from too.
long ツール起動(const std::vector<std::string>& args) {
    static const char* const tool = MIZOREA_TOOL;
    std::vector<char*> argv{const_cast<char*>(tool)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) 中止("cannot fork");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(tool, argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Stopped at its start: stop it again as it exits.
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        中止("mizorea-tool did not start");
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    long peak = -1;
    for (;;) {
        if (::waitpid(pid, &status, 0) != pid) 中止("lost mizorea-tool");
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            QFile file(QStringLiteral("/proc/%1/status").arg(pid));
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray& line : file.readAll().split('\n'))
                    if (line.startsWith("VmHWM:"))
                        peak = line.mid(6).trimmed().split(' ')[0].toLong();
        } else if (WSTOPSIG(status) != SIGTRAP) {
            signal = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) 中止(std::string(tool) + " failed");
    if (peak < 0) 中止("no peak memory of mizorea-tool");
    return peak;
}

// What the tool costs before it reads anything, listing a class without
// pupils: the start to subtract.
void ToolStart(benchmark::State& state) {
    const std::string empty = input->dir.filePath(QStringLiteral("empty.csv")).toStdString();
    書込み(QString::fromStdString(empty), {});
    for (auto _ : state) ツール起動({"list", empty});
}

// mizorea-tool list on the class, and its peak memory beside the file's size.
void ToolList(benchmark::State& state) {
    const 学級& c = input->of(state);
    long peak = 0;
    for (auto _ : state) peak = std::max(peak, ツール起動({"list", c.path.toStdString()}));
    state.counters["peak_MB"] = peak / 1024.0;
}

// A print run asks for every item's settings, thousands of times a class.
void IniLookup(benchmark::State& state) {
    const QString path = fixture("印刷設定.ini");
    if (!fileio::ファイル存在(path)) 中止(path.toStdString() + " is missing");
    CIniFile ini;
    ini.setFile(path);
    const QString section = QStringLiteral("総合所見 4学年");
    if (ini.GetString(QStringLiteral("Font"), QString(), section).isEmpty())
        中止(path.toStdString() + " has no font for " + section.toStdString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ini.GetString(QStringLiteral("Font"), QStringLiteral("x"), section));
        benchmark::DoNotOptimize(
            ini.GetString(QStringLiteral("FontSize"), QStringLiteral("10"), section));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(IniLookup);

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(40)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(Copy)->Apply(sizes);
BENCHMARK(ListAndSort)->Apply(sizes);
BENCHMARK(LoadLast)->Apply(sizes);
BENCHMARK(Update)->Apply(sizes);
BENCHMARK(Delete)->Apply(sizes);
BENCHMARK(DeleteWithCopy)->Apply(sizes);
BENCHMARK(Append)->Apply(sizes);
BENCHMARK(Backup)->Apply(sizes);
BENCHMARK(UpdateFirstOfDay)->Apply(sizes);
BENCHMARK(UpdateLaterInDay)->Apply(sizes);
BENCHMARK(UpdateLaterYear)->Apply(sizes);
BENCHMARK(ToolStart)->Apply(sizes);
BENCHMARK(ToolList)->Apply(sizes);

// The load averages of the last 1, 5 and 15 minutes: other work on the
// machine slows the commands and the copy alike only while it lasts.
std::string 負荷() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "?";
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() < 3 ? "?" : (parts[0] + ' ' + parts[1] + ' ' + parts[2]).toStdString();
}
const std::string 開始負荷 = 負荷();

// Keeps each run's time per iteration for the table of ratios.
class 比較表 : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred ||
                run.run_name.args.empty())
                continue;
            const std::string name = run.run_name.function_name;
            const int size = std::atoi(run.run_name.args.c_str());
            // Of repetitions, the fastest: the others waited on the machine.
            const double ms = run.GetAdjustedRealTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto [at, fresh] = ms_[name].emplace(size, ms);
            if (!fresh) at->second = std::min(at->second, ms);
            order_.emplace(name, order_.size());
            if (const auto peak = run.counters.find("peak_MB"); peak != run.counters.end())
                peak_[size] = peak->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void 表示() const {
        const auto copy = ms_.find("Copy");
        std::printf("\nload average %s at the start, %s at the end\n", 開始負荷.c_str(),
                    負荷().c_str());
        std::printf("\n%-18s", "pupils");
        for (int n : {40, 1000, 10000}) std::printf("%18d", n);
        std::printf("\n%-18s", "file MB");
        for (int n : {40, 1000, 10000})
            std::printf("%18.1f", input->classes.count(n) ? input->classes.at(n).bytes / 1e6 : 0.0);
        std::printf("\n%-18s", "");
        for (int i = 0; i < 3; ++i) std::printf("%18s", "ms  (x copy)");
        std::printf("\n");
        std::vector<std::string> names(order_.size());
        for (const auto& [name, at] : order_) names[at] = name;
        for (const std::string& name : names) {
            if (name.empty()) continue;
            std::printf("%-18s", name.c_str());
            for (int n : {40, 1000, 10000}) {
                const auto& row = ms_.at(name);
                const auto it = row.find(n);
                if (it == row.end()) {
                    std::printf("%18s", "-");
                    continue;
                }
                char cell[32];
                if (copy != ms_.end() && copy->second.count(n) && copy->second.at(n) > 0)
                    std::snprintf(cell, sizeof cell, "%.3f (%.2f)", it->second,
                                  it->second / copy->second.at(n));
                else
                    std::snprintf(cell, sizeof cell, "%.3f", it->second);
                std::printf("%18s", cell);
            }
            std::printf("\n");
        }
        // Listing with the tool, less its start, within three copies; its
        // memory within the file's size and 20 MB.
        const auto list = ms_.find("ToolList"), start = ms_.find("ToolStart");
        if (list != ms_.end() && start != ms_.end() && copy != ms_.end()) {
            std::printf("%-18s", "list-start");
            for (int n : {40, 1000, 10000}) {
                char cell[32] = "-";
                if (list->second.count(n) && start->second.count(n) && copy->second.count(n))
                    std::snprintf(cell, sizeof cell, "%.3f (%.2f)",
                                  list->second.at(n) - start->second.at(n),
                                  (list->second.at(n) - start->second.at(n)) / copy->second.at(n));
                std::printf("%18s", cell);
            }
            std::printf("\n%-18s", "list peak MB");
            for (int n : {40, 1000, 10000}) {
                char cell[32] = "-";
                if (peak_.count(n) && input->classes.count(n))
                    std::snprintf(cell, sizeof cell, "%.1f (+%.1f)", peak_.at(n),
                                  peak_.at(n) - input->classes.at(n).bytes / 1048576.0);
                std::printf("%18s", cell);
            }
            std::printf("\n");
        }
        // The first save of a day may cost at most twice an ordinary one.
        const auto first = ms_.find("UpdateFirstOfDay"), later = ms_.find("UpdateLaterInDay");
        if (first == ms_.end() || later == ms_.end()) return;
        std::printf("%-18s", "1st/later");
        for (int n : {40, 1000, 10000}) {
            if (!first->second.count(n) || !later->second.count(n) || later->second.at(n) <= 0) {
                std::printf("%18s", "-");
                continue;
            }
            std::printf("%18.2f", first->second.at(n) / later->second.at(n));
        }
        std::printf("\n");
    }

  private:
    std::map<std::string, std::map<int, double>> ms_;
    std::map<std::string, size_t> order_;
    std::map<int, double> peak_;  // the tool's peak memory listing each class, MB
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
