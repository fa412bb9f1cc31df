#include "capture/AutoRules.h"

#include <algorithm>

#include "model/AppState.h"
#include "model/CatalogueMerge.h"
#include "model/TextUtil.h"

bool AutoRuleMatches(const std::wstring& foldedUrl, const std::wstring& pattern) {
    return foldedUrl.find(FoldAsciiCase(pattern)) != std::wstring::npos;
}

int ApplyAutoGroupRules(const std::wstring& url) {
    std::wstring folded = FoldAsciiCase(url);
    for (const AutoRule& rule : g_app.autoGroupRules)
        if (AutoRuleMatches(folded, rule.pattern)) return FindOrCreateGroup(rule.target);
    return DefaultGroupId();
}

static bool ContainsName(const std::vector<std::wstring>& names, const std::wstring& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return NamesEqual(n, name); });
}

AutoTagPass::AutoTagPass() {
    rules_.reserve(g_app.autoTagRules.size());
    for (const AutoRule& rule : g_app.autoTagRules)
        rules_.push_back({FoldAsciiCase(rule.pattern), &rule.target, {}, false});
}

// The link is stored by the vocabulary's spelling: a rule written in another
// letter case must attach the tag as the vocabulary has it, or the save would
// find no tag row for it and drop the link.
const std::wstring& AutoTagPass::Spelled(Rule& rule) {
    if (!rule.settled) {
        const bool known = ContainsName(g_app.tagNames, *rule.target);
        rule.spelled = VocabularyTagName(*rule.target);
        if (!known) EditCatalogue().tagUpdatedAt[rule.spelled] = NowTimestamp();
        rule.settled = true;
    }
    return rule.spelled;
}

bool AutoTagPass::Apply(const std::wstring& url) {
    if (rules_.empty()) return false;
    const std::wstring folded = FoldAsciiCase(url);
    // Looked up, not indexed: most URLs match no rule, and an empty entry
    // for each would only grow the map.
    auto& urlTags = EditCatalogue().urlTags;
    auto entry = urlTags.find(url);
    bool attached = false;
    for (Rule& rule : rules_) {
        if (folded.find(rule.foldedPattern) == std::wstring::npos) continue;
        const std::wstring& tag = Spelled(rule);
        if (entry != urlTags.end() && ContainsName(entry->second, tag)) continue;
        if (entry == urlTags.end()) entry = urlTags.emplace(url, std::vector<std::wstring>()).first;
        entry->second.push_back(tag);
        attached = true;
    }
    return attached;
}

bool ApplyAutoTagRules(const std::wstring& url) { return AutoTagPass().Apply(url); }
