// 40 pupils of each pattern into a PDF file, beside the floor: the same texts
// at the same positions drawn with bare QPainter calls into a PDF. Reiwa is
// 40 pupils of the current forms, each sheet drawn whole (ruled lines,
// captions and texts), beside its floor ReiwaBareQPainter. The table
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
#include "令和様式.h"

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

// 40 pupils of the current forms: the fixture's 35 and five again, turned
// into lines of the current forms with every item a teacher fills by the
// sixth grade.
struct Class40令和 {
    QTemporaryDir dir;
    QString data = dir.filePath("児童データ.csv");
    Class40令和() {
        報告なし quiet;
        PupilDataFile from(fixture("class-35.csv"), quiet);
        const auto list = from.児童リスト読込み();
        if (!list) {
            std::fprintf(stderr, "cannot read the class of 35\n");
            std::abort();
        }
        QFile(data).open(QIODevice::WriteOnly);
        PupilDataFile to(data, quiet);
        for (int n = 0; n < 40; ++n) {
            const int i = n % 35;
            PupilRecord r;
            if (!from.児童データ検索(*list, i, r)) {
                std::fprintf(stderr, "cannot read pupil %d of the class of 35\n", i);
                std::abort();
            }
            r.元項目 = 元項目表{};
            r.版 = 記録版::令和;
            PupilListEntry e = r.見出し;
            e.版 = 記録版::令和;
            e.キー生.clear();
            e.児童キー = QStringLiteral("2025%1").arg(n, 10, 10, QChar(u'0')) + e.児童_氏名;
            e.児童_生年月日 = {QStringLiteral("2019"), QStringLiteral("6"), QString::number(1 + i)};
            e.児童_生年月日_年号 = QStringLiteral("令和");
            r.入学YMD = {QStringLiteral("2026"), QStringLiteral("4"), QStringLiteral("6")};
            r.入学前の経歴_YY_S = QStringLiteral("2022"), r.入学前の経歴_MM_S = QStringLiteral("4");
            r.入学前の経歴_YY_E = QStringLiteral("2026"), r.入学前の経歴_MM_E = QStringLiteral("3");
            for (auto* d :
                 {&r.編入YMD, &r.転入YMD, &r.転学YMD, &r.転学先YMD, &r.退学等YMD, &r.卒業YMD})
                *d = {};
            for (int g = 0; g < 学年数; ++g) {
                r.観点別[g] = {};
                r.年度[g] = QString::number(2026 + g);
                r.校長氏名[g] = QStringLiteral("翠川 一郎");
                r.学級担任者氏名[g] = QStringLiteral("鈴鳴 花子");
                for (int s = 0; s < 令和教科数; ++s)
                    for (int v = 0; v < 令和観点数; ++v)
                        r.観点別学習状況[g][3 * s + v] =
                            令和教科あり(g, s) ? QString(QChar(u'A' + (s + v + i) % 3)) : QString();
                r.外国語評定[g] = 外国語評定あり(g) ? QStringLiteral("2") : QString();
                r.道徳[g] = r.総合所見[g].section(QStringLiteral("&vbCrLf&"), 0, 1);
                r.外国語活動[g] = 外国語活動あり(g)
                                      ? r.総合所見[g].section(QStringLiteral("&vbCrLf&"), 2, 2)
                                      : QString();
            }
            r.見出し = e;
            if (!to.児童データ追記(e, r)) {
                std::fprintf(stderr, "cannot write pupil %d of the class of 40\n", n);
                std::abort();
            }
        }
    }
};

// The drawn forms of 40 pupils of the current forms into a PDF, beside the
// floor: the same lines and texts drawn with bare QPainter calls.
struct 令和記録済み {
    Class40令和 klass;
    報告なし quiet;
    PupilDataFile data{klass.data, quiet};
    児童リスト list = [this] {
        auto read = data.児童リスト読込み();
        if (!read || read->size() != 41) {
            std::fprintf(stderr, "cannot read the class of 40 of the current forms\n");
            std::abort();
        }
        return *read;
    }();
    std::vector<int> lines;
    CIniFile ini;
    記録面 record;
    explicit 令和記録済み(int pattern) {
        for (int i = 0; i < 40; ++i) lines.push_back(i);
        ini.setFile(klass.dir.filePath("印刷設定.ini"));
        PupilRecord r;
        印刷文脈 c{ini, 印刷既定値{}, 6, 0, 0, r};
        印刷実行(record, c, r, data, list, lines, static_cast<印刷パターン>(pattern),
                 印刷方式::様式ごと);
        if (record.ページ数() != 40 || record.線.empty()) {
            std::fprintf(stderr, "the class of 40 did not print 40 drawn pages\n");
            std::abort();
        }
    }
};

void Reiwa(benchmark::State& state) {
    令和記録済み run(static_cast<int>(state.range(0)));
    const QString out = run.klass.dir.filePath("out.pdf");
    for (auto _ : state) {
        QPdfWriter w(out);
        writer(w);
        PainterSurface surface(&w);
        PupilRecord r;
        印刷文脈 c{run.ini, 印刷既定値{}, 6, 0, 0, r};
        印刷実行(surface, c, r, run.data, run.list, run.lines,
                 static_cast<印刷パターン>(state.range(0)), 印刷方式::様式ごと);
    }
    state.counters["texts"] = static_cast<double>(run.record.記録.size());
    state.counters["lines"] = static_cast<double>(run.record.線.size());
}
BENCHMARK(Reiwa)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor: the recorded lines and texts of each page drawn straight onto
// a PDF painter, the font set only when it changes.
void ReiwaBareQPainter(benchmark::State& state) {
    令和記録済み run(static_cast<int>(state.range(0)));
    const 記録面& record = run.record;
    const QString out = run.klass.dir.filePath("floor.pdf");
    for (auto _ : state) {
        QPdfWriter w(out);
        writer(w);
        QPainter p(&w);
        const double scale = w.logicalDpiX() / 1440.0;
        size_t line = 0, text = 0;
        QString font;
        double size = -1, ascent = 0;
        for (int page = 1; page <= record.ページ数(); ++page) {
            if (page > 1) w.newPage();
            for (; line < record.線.size() && record.線[line].ページ == page; ++line) {
                const auto& l = record.線[line];
                QPen pen(Qt::black, l.太さ * scale);
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                p.drawLine(QPointF(l.x1 * scale, l.y1 * scale),
                           QPointF(l.x2 * scale, l.y2 * scale));
            }
            for (; text < record.記録.size() && record.記録[text].ページ == page; ++text) {
                const auto& t = record.記録[text];
                if (t.フォント != font || t.サイズ != size) {
                    QFont f(実フォント名(t.フォント));
                    f.setPointSizeF(t.サイズ);
                    p.setFont(f);
                    ascent = QFontMetricsF(f, &w).ascent();
                    font = t.フォント, size = t.サイズ;
                }
                p.drawText(QPointF(t.x * scale, t.y * scale + ascent), t.内容);
            }
        }
    }
}
BENCHMARK(ReiwaBareQPainter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
                (name != "Layouts" && name != "LayoutsFirstWrap" && name != "BareQPainter" &&
                 name != "Reiwa" && name != "ReiwaBareQPainter"))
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
        std::printf("\nload average %s at the start, %s at the end\n", 開始負荷_.c_str(),
                    負荷().c_str());
        std::printf("%-20s%12s%12s%8s%12s%12s%8s\n", "run/pattern", "ms", "bare ms", "ratio",
                    "cpu ms", "bare cpu", "ratio");
        // Each run beside its own floor: the 平成 layouts' texts, and the
        // current forms' drawn sheets with their lines.
        for (const auto& [name, floorName] :
             {std::pair{"Layouts", "BareQPainter"}, std::pair{"LayoutsFirstWrap", "BareQPainter"},
              std::pair{"Reiwa", "ReiwaBareQPainter"}}) {
            const auto bare = ms_.find(floorName);
            if (bare == ms_.end()) continue;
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
