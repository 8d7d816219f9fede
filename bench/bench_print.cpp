// 40 pupils of each pattern into a PDF file, beside the floor: the same texts
// at the same positions drawn with bare QPainter calls into a PDF. The table
// at the end gives each pattern's time over the floor's, of repetitions the
// fastest of each, e.g.
//   bench_print --benchmark_filter='Layouts|Bare' --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "CIniFile.h"
#include "FontNames.h"
#include "FormImage.h"
#include "PainterSurface.h"
#include "PrintRun.h"
#include "TextWrap.h"

namespace {

QString fixture(const char* name) {
    return QStringLiteral(MIZOREA_FIXTURES) + u'/' + QString::fromUtf8(name);
}

struct Class40 {
    QTemporaryDir dir;
    QString data = dir.filePath("児童データ.csv");
    Class40() {
        // 40 pupils: the fixture's 35 and five again under other keys.
        QFile in(fixture("class-35.csv"));
        in.open(QIODevice::ReadOnly);
        const QByteArray all = in.readAll();
        QByteArray out = all;
        const QList<QByteArray> lines = all.split('\n');
        for (int i = 0; i < 5; ++i)
            out += "\"copy" + QByteArray::number(i) + lines[i].mid(lines[i].indexOf('"', 1)) + '\n';
        QFile f(data);
        f.open(QIODevice::WriteOnly);
        f.write(out);
    }
};

// The run of a pattern, recorded: the texts the floor draws.
struct 記録済み {
    Class40 klass;
    報告なし quiet;
    PupilDataFile data{klass.data, quiet};
    児童リスト list = [this] {
        auto read = data.児童リスト読込み();
        if (!read) {
            std::fprintf(stderr, "cannot read the class of 40\n");
            std::abort();
        }
        return *read;
    }();
    std::vector<int> lines;
    CIniFile ini;
    記録面 record;
    explicit 記録済み(int pattern) {
        for (int i = 0; i + 1 < static_cast<int>(list.size()); ++i) lines.push_back(i);
        ini.setFile(fixture("印刷設定.ini"));
        PupilRecord r;
        印刷文脈 c{ini, 印刷既定値{}, 6, 0, 0, r};
        印刷実行(record, c, r, data, list, lines, static_cast<印刷パターン>(pattern));
    }
};

void writer(QPdfWriter& w) {
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(1200);
}

// A run after the check that goes before it (here the recording run): the
// wrap rule finds the texts it wrapped then. FirstWrap forgets them before
// each run, as a run of texts never wrapped before.
void 印刷(benchmark::State& state, bool firstWrap) {
    記録済み run(static_cast<int>(state.range(0)));
    const QString out = run.klass.dir.filePath("out.pdf");
    for (auto _ : state) {
        if (firstWrap) {
            state.PauseTiming();
            折返し::控え消去();
            state.ResumeTiming();
        }
        QPdfWriter w(out);
        writer(w);
        PainterSurface surface(&w);
        PupilRecord r;
        印刷文脈 c{run.ini, 印刷既定値{}, 6, 0, 0, r};
        印刷実行(surface, c, r, run.data, run.list, run.lines,
                 static_cast<印刷パターン>(state.range(0)));
    }
    state.counters["texts"] = static_cast<double>(run.record.記録.size());
}
void Layouts(benchmark::State& state) { 印刷(state, false); }
void LayoutsFirstWrap(benchmark::State& state) { 印刷(state, true); }
BENCHMARK(Layouts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutsFirstWrap)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor: the recorded texts drawn straight onto a PDF painter.
void BareQPainter(benchmark::State& state) {
    記録済み run(static_cast<int>(state.range(0)));
    const 記録面& record = run.record;
    const QString out = run.klass.dir.filePath("floor.pdf");
    for (auto _ : state) {
        QPdfWriter w(out);
        writer(w);
        QPainter p(&w);
        const double scale = w.logicalDpiX() / 1440.0;
        int page = 1;
        for (const auto& t : record.記録) {
            if (t.ページ != page) {
                w.newPage();
                page = t.ページ;
            }
            QFont f(実フォント名(t.フォント));
            f.setPointSizeF(t.サイズ);
            p.setFont(f);
            p.drawText(QPointF(t.x * scale, t.y * scale + QFontMetricsF(f, &w).ascent()), t.内容);
        }
    }
}
BENCHMARK(BareQPainter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Printing with the blank form underneath, beside printing without it. The
// print dialog reads the scan when the teacher ticks the box (or changes the
// layout with it ticked), so a run finds it read (2); 1 is a run that must
// read it first, for comparison. The scan is a 300 dpi colour photo of an
// A4 form, made in a temp folder.
void FormImageUnderneath(benchmark::State& state) {
    // 0 without the image; 1 read for the run; 2 read before, as the
    // dialog's runs find it.
    const int64_t withImage = state.range(0);
    const int pupils = static_cast<int>(state.range(1));
    記録済み run(2);
    run.lines.resize(static_cast<size_t>(pupils));
    const QString scan = run.klass.dir.filePath("様式2裏.jpg");
    {
        QImage image(2480, 3508, QImage::Format_RGB32);
        image.fill(QColor(250, 248, 240));
        QPainter p(&image);
        p.setPen(QPen(QColor(40, 110, 60), 4));
        for (int y = 150; y < 3400; y += 60) p.drawLine(150, y, 2330, y);
        for (int x = 150; x < 2400; x += 310) p.drawLine(x, 150, x, 3360);
        p.end();
        image.save(scan, "JPEG", 90);
    }
    const auto read = [&] {
        QString why;
        様式画像 setting;
        setting.パス = scan;
        auto fit = 印刷用画像読込み(setting, &why);
        if (!fit) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            std::abort();
        }
        return *fit;
    };
    const 印刷用画像 before = read();
    const QString out = run.klass.dir.filePath("form.pdf");
    for (auto _ : state) {
        QPdfWriter w(out);
        writer(w);
        PainterSurface surface(&w);
        if (withImage == 1) {
            const 印刷用画像 fit = read();
            surface.setBackground(fit.画像, fit.用紙へ);
        } else if (withImage == 2) {
            surface.setBackground(before.画像, before.用紙へ);
        }
        PupilRecord r;
        印刷文脈 c{run.ini, 印刷既定値{}, 6, 0, 0, r};
        印刷実行(surface, c, r, run.data, run.list, run.lines, 印刷パターン::様式2裏);
    }
}
BENCHMARK(FormImageUnderneath)
    ->ArgsProduct({{0, 1, 2}, {1, 40}})
    ->ArgNames({"image", "pupils"})
    ->Unit(benchmark::kMillisecond);

std::string 負荷() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "?";
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() < 3 ? "?" : (parts[0] + ' ' + parts[1] + ' ' + parts[2]).toStdString();
}

// The fastest time of each pattern and of its floor, for the ratios: the
// time that passed, and the processor time this process used, which other
// work on a loaded machine inflates less.
class 比較表 : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type != Run::RT_Iteration || run.error_occurred ||
                (name != "Layouts" && name != "LayoutsFirstWrap" && name != "BareQPainter"))
                continue;
            const double unit = benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                benchmark::GetTimeUnitMultiplier(run.time_unit);
            const 時間 t{run.GetAdjustedRealTime() * unit, run.GetAdjustedCPUTime() * unit};
            auto [at, fresh] = ms_[name].emplace(std::atoi(run.run_name.args.c_str()), t);
            if (!fresh) {
                at->second.real = std::min(at->second.real, t.real);
                at->second.cpu = std::min(at->second.cpu, t.cpu);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void 表示() const {
        const auto bare = ms_.find("BareQPainter");
        if (bare == ms_.end()) return;
        std::printf("\nload average %s at the start, %s at the end\n", 開始負荷_.c_str(),
                    負荷().c_str());
        std::printf("%-20s%12s%12s%8s%12s%12s%8s\n", "run/pattern", "ms", "bare ms", "ratio",
                    "cpu ms", "bare cpu", "ratio");
        for (const char* name : {"Layouts", "LayoutsFirstWrap"}) {
            const auto row = ms_.find(name);
            if (row == ms_.end()) continue;
            for (const auto& [pattern, t] : row->second) {
                const auto floor = bare->second.find(pattern);
                if (floor == bare->second.end() || floor->second.real <= 0 ||
                    floor->second.cpu <= 0)
                    continue;
                const 時間& f = floor->second;
                const std::string label = std::string(name) + '/' + std::to_string(pattern);
                std::printf("%-20s%12.2f%12.2f%8.2f%12.2f%12.2f%8.2f\n", label.c_str(), t.real,
                            f.real, t.real / f.real, t.cpu, f.cpu, t.cpu / f.cpu);
            }
        }
    }

  private:
    struct 時間 {
        double real, cpu;  // ms
    };
    std::string 開始負荷_ = 負荷();
    std::map<std::string, std::map<int, 時間>> ms_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    比較表 reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.表示();
    benchmark::Shutdown();
    return 0;
}
