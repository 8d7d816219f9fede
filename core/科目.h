/*
 * Fixed tables of the viewpoint subjects and their captions, the subjects given marks, the
 * behaviour items and the special activities, held as UTF-16 literals that 文字 turns into QString.
 */
#pragma once

#include <QString>
#include <array>

// The subjects of the viewpoint evaluation, their viewpoint ranges and
// captions, and the subjects of the marks.
namespace 科目 {

// Each subject's 先頭 plus 数 is the next one's 先頭, so the nine ranges cover indices 0 to 35 of 観点名
// with no gap; e.g. 社会 runs from 5 to 8.
struct 観点科目 {
    const char16_t* 名前;
    int 先頭;  // first viewpoint j
    int 数;
};
inline constexpr std::array<観点科目, 9> 観点科目一覧{{
    {u"国語", 0, 5},
    {u"社会", 5, 4},
    {u"算数", 9, 4},
    {u"理科", 13, 4},
    {u"生活", 17, 3},
    {u"音楽", 20, 4},
    {u"図画工作", 24, 4},
    {u"家庭", 28, 4},
    {u"体育", 32, 4},
}};

inline constexpr std::array<const char16_t*, 36> 観点名{
    u"国語への関心・意欲・態度",
    u"話す・聞く・能力",
    u"書く能力",
    u"読む能力",
    u"言語についての知識・理解・技能",
    u"社会的事象への関心・意欲・態度",
    u"社会的な思考・判断",
    u"観察・資料活用の技能・表現",
    u"社会的事象についての知識・理解",
    u"算数への関心・意欲・態度",
    u"数学的な考え方",
    u"数量や図形についての表現・処理",
    u"数量や図形についての知識・理解",
    u"自然現象への関心・意欲・態度",
    u"科学的な思考",
    u"観察・実験の技能・表現",
    u"自然現象についての知識・理解",
    u"生活への関心・意欲・態度",
    u"活動や体験について思考・表現",
    u"身近な環境や自分についての気付き",
    u"音楽への関心・意欲・態度",
    u"音楽的な感受や表現の工夫",
    u"表現の技能",
    u"鑑賞能力",
    u"造形への関心・意欲・態度",
    u"発想や構想の能力",
    u"創造的な技能",
    u"鑑賞能力",
    u"家庭生活への関心・意欲・態度",
    u"生活を創意工夫する能力",
    u"生活の技能",
    u"家庭生活についての知識・理解",
    u"運動や健康・安全への関心・意欲・態度",
    u"運動や健康・安全についての思考・判断",
    u"運動の技能",
    u"健康・安全についての知識・理解",
};

// 評定科目 leaves out 生活, so from 音楽 on its indices do not match those of 観点科目一覧.
inline constexpr std::array<const char16_t*, 8> 評定科目{u"国語", u"社会",     u"算数", u"理科",
                                                         u"音楽", u"図画工作", u"家庭", u"体育"};

inline constexpr std::array<const char16_t*, 10> 行動記録名{
    u"基本的な生活習慣", u"健康・体力の向上",   u"自主・自律", u"責任感",     u"創意工夫",
    u"思いやり・協力",   u"生命尊重・自然愛護", u"勤労・奉仕", u"公正・公平", u"公共心・公徳心"};

inline constexpr std::array<const char16_t*, 4> 特別活動名{u"学級活動", u"児童会活動",
                                                           u"クラブ活動", u"学校行事"};

// The literal is read up to its terminating zero.
inline QString 文字(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace 科目
