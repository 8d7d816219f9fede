/*
 * Describes every mizorea-tool command in one table: its name, its arguments without a dash, its
 * usage line and its options. The overall usage, each command's own usage and one-line mistake
 * messages are all built from that table. 引数解析 finds the command by its first argument and
 * registers --help and that command's options on the parser. After parsing, it checks for repeated
 * options and for the number of positional arguments. It returns an exit status when the command
 * must not run, and nothing when it may.
 */
#include "ToolArgs.h"

namespace {

const QString k道具 = QStringLiteral("mizorea-tool");

const コマンド書式* 探す(const QString& name) {
    for (const コマンド書式& c : コマンド一覧())
        if (c.名前 == name) return &c;
    // An unknown name gives nullptr, and 引数解析 only asserts on it, so its caller must pass a listed
    // command name.
    return nullptr;
}

QCommandLineOption ヘルプ指定() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("この使い方を表示します。"));
}

// QCommandLineParser's own words are English without a translator (and the
// tests run without one): the mistakes it finds are said here.
QString 解析エラー文(const QCommandLineParser& p, const コマンド書式& c, const QStringList& args) {
    // Only the first unknown option is reported; a one-letter name gets one dash ("-x"), a longer
    // one two ("--foo").
    if (const QStringList unknown = p.unknownOptionNames(); !unknown.isEmpty()) {
        const QString& name = unknown.first();
        return QStringLiteral("知らない指定です: %1%2").arg(name.size() == 1 ? u"-" : u"--", name);
    }
    for (const コマンド書式::指定& o : c.指定一覧) {
        const QString dashed = QStringLiteral("--") + o.名前;
        // When the last argument is a bare option name, such as "list FILE --grade", the mistake
        // is taken to be its missing value.
        if (args.last() == dashed) return QStringLiteral("%1 の後に値がありません。").arg(dashed);
    }
    for (const QString& a : args)
        if (a.startsWith(u"--help=") || a.startsWith(u"-h="))
            return QStringLiteral("%1 には値を付けられません。").arg(a.section(u'=', 0, 0));
    // Any other mistake falls back to Qt's own text.
    return p.errorText();
}

}  // namespace

const std::vector<コマンド書式>& コマンド一覧() {
    using S = QString;
    // Built once on first use; its order is the order of the overall usage.
    static const std::vector<コマンド書式> all{
        {S("list"),
         {S("FILE")},
         S("FILE [--grade N]"),
         S("児童リスト（N学年の整理番号順、既定は1）"),
         {{S("grade"), S("N"), S("並べる学年（1〜6、既定は1）")}}},
        {S("show"), {S("FILE"), S("KEY")}, S("FILE KEY"), S("一人分の記録をJSONで"), {}},
        {S("check"), {S("FILE")}, S("FILE"), S("行ごとの問題点（あれば終了コード1）"), {}},
        {S("export"), {S("FILE")}, S("FILE"), S("全員の記録を一行に一人ずつJSONで"), {}},
        {S("print"),
         {S("FILE")},
         S("FILE --pattern 1|2|3 --grade 1..6|全 --pdf OUT.pdf [--sort-grade N] [--key KEY ...] "
           "[--print-settings INI] [--form drawn|texts]"),
         S("印刷と同じ内容をPDFに"),
         {{S("pattern"), S("1|2|3"), S("様式（1 様式1、2 様式2表、3 様式2裏）")},
          {S("grade"), S("1..6|全"), S("印刷する学年（全はすべての学年）")},
          {S("pdf"), S("OUT.pdf"), S("書き出すPDFファイル")},
          {S("sort-grade"), S("N"), S("児童を並べる整理番号の学年（既定は1）")},
          {S("key"), S("KEY"), S("印刷する児童のキー（何度でも。既定は全員）"), true},
          {S("print-settings"), S("INI"), S("使う印刷設定ファイル")},
          {S("form"), S("drawn|texts"),
           S("令和の様式の児童の印刷方法（drawn 白紙に様式ごと印刷、texts 様式の用紙に文字だけ"
             "印刷。既定は印刷画面で最後に選んだ方法、なければ drawn。平成の様式の児童は"
             "いつも文字だけ）")}}},
        {S("calibration"),
         {},
         S("--pdf OUT.pdf"),
         S("印字位置の確認用紙をPDFに"),
         {{S("pdf"), S("OUT.pdf"), S("書き出すPDFファイル")}}},
        {S("backups"), {S("FILE")}, S("FILE"), S("バックアップの一覧（新しい順、タブ区切り）"), {}},
        {S("restore"),
         {S("FILE"), S("BACKUP")},
         S("FILE BACKUP"),
         S("バックアップを復元（今の内容もバックアップ）"),
         {}},
        {S("convert"),
         {S("FILE")},
         S("FILE [--key KEY ...] [--empty-bad-dates]"),
         S("平成の様式の児童を令和の様式に変換（先にバックアップ）"),
         {{S("key"), S("KEY"), S("変換する児童のキー（何度でも。既定は平成の様式の全員）"), true},
          {S("empty-bad-dates"), {}, S("平成にない日付（平成32年など）を空欄にして変換する")}}},
        {S("roster-import"),
         {S("DATAFILE"), S("ROSTER")},
         S("DATAFILE ROSTER [--class NAME] [--kana katakana] [--dry-run]"),
         S("名簿（OneRoster のフォルダか zip、名簿の "
           "CSV）から学級の児童を取り込む（先にバックアップ）"),
         {{S("class"), S("NAME"), S("取り込む学級の名前かコード（名簿に学級が一つなら不要）")},
          {S("kana"), S("katakana"), S("ふりがなをカタカナのまま取り込む（既定はひらがな）")},
          {S("dry-run"), {}, S("取り込む内容をタブ区切りで表示するだけで、何も変えない")}}},
    };
    return all;
}

QString 全体の使い方() {
    QString s = QStringLiteral("使い方: %1 COMMAND ...\n\n").arg(k道具);
    for (const コマンド書式& c : コマンド一覧())
        s += QStringLiteral("  %1 %2\n      %3\n").arg(c.名前, c.書式, c.説明);
    s += QStringLiteral(
             "\n  -h, --help     この使い方を表示します。\n"
             "  -v, --version  版を表示します。\n\n"
             "各コマンドの使い方は %1 COMMAND --help で表示します。\n")
             .arg(k道具);
    return s;
}

QString 使い方(const コマンド書式& c) {
    QString s = QStringLiteral("使い方: %1 %2 %3\n%4\n").arg(k道具, c.名前, c.書式, c.説明);
    if (c.指定一覧.empty()) return s;
    s += u'\n';
    for (const コマンド書式::指定& o : c.指定一覧)
        s += QStringLiteral("  --%1%2\n      %3\n")
                 .arg(o.名前, o.値.isEmpty() ? QString() : u' ' + o.値, o.説明);
    return s;
}

QString 使い方エラー(const QString& command, const QString& message) {
    // An empty command names only the tool: "mizorea-tool: message（使い方は mizorea-tool --help）".
    const QString who = command.isEmpty() ? k道具 : k道具 + u' ' + command;
    return QStringLiteral("%1: %2（使い方は %1 --help）\n").arg(who, message);
}

std::optional<int> 引数解析(QCommandLineParser& p, const QStringList& args, QTextStream& out,
                            QTextStream& err) {
    const コマンド書式* c = 探す(args.value(0));
    Q_ASSERT(c);
    const QCommandLineOption help = ヘルプ指定();
    p.addOption(help);
    for (const コマンド書式::指定& o : c->指定一覧)
        p.addOption(QCommandLineOption(o.名前, o.説明, o.値));
    // The parser takes the first item as the program name, so k道具 replaces the command name that
    // args.mid(1) drops; otherwise the first real argument would be lost.
    if (!p.parse(QStringList{k道具} + args.mid(1))) {
        err << 使い方エラー(c->名前, 解析エラー文(p, *c, args));
        return 2;
    }
    // Checked before the counts, so "show --help" without FILE and KEY still prints the usage and
    // returns 0.
    if (p.isSet(help)) {
        out << 使い方(*c);
        return 0;
    }
    for (const コマンド書式::指定& o : c->指定一覧) {
        // The parser accepts any option more than once; only options marked 複数, such as --key, may
        // repeat.
        if (!o.複数 && p.values(o.名前).size() > 1) {
            err << 使い方エラー(c->名前,
                                QStringLiteral("--%1 は一度だけ指定してください。").arg(o.名前));
            return 2;
        }
    }
    const QStringList given = p.positionalArguments();
    // For example, show with one argument gives "FILE KEY を指定してください（1 個の引数がありました）。"
    if (given.size() != c->位置.size()) {
        const QString message =
            c->位置.isEmpty() ? QStringLiteral("余分な引数があります: %1").arg(given.join(u' '))
                              : QStringLiteral("%1 を指定してください（%2 個の引数がありました）。")
                                    .arg(c->位置.join(u' '))
                                    .arg(given.size());
        err << 使い方エラー(c->名前, message);
        return 2;
    }
    // Nothing means the arguments fit and the command is to run.
    return std::nullopt;
}
