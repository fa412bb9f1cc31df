#pragma once
// Rules that file and tag new URLs without the user's help.
#include <string>
#include <vector>

// True when the pattern, with A-Z folded, is empty or occurs in the folded URL.
bool AutoRuleMatches(const std::wstring& foldedUrl, const std::wstring& pattern);

// The group a new URL goes to: the first matching auto-group rule's group
// (created when missing), else the default group. Always a valid id.
int ApplyAutoGroupRules(const std::wstring& url);

// Attaches the tags of every matching auto-tag rule; true when the URL's tag
// list grew. A URL that gains no tag gets no entry in urlTags.
bool ApplyAutoTagRules(const std::wstring& url);

// The same for one URL after another (an import tags the whole catalogue):
// the patterns are folded, and each rule's tag looked up in the vocabulary,
// once per pass instead of once per URL. Meant to live while nothing but the
// pass changes the rules or the vocabulary.
class AutoTagPass {
   public:
    AutoTagPass();
    bool Apply(const std::wstring& url);

   private:
    struct Rule {
        std::wstring foldedPattern;
        const std::wstring* target;
        // The vocabulary's spelling of the target, settled at its first match:
        // the vocabulary gains a name only when a rule matches.
        std::wstring spelled;
        bool settled = false;
    };
    const std::wstring& Spelled(Rule& rule);
    std::vector<Rule> rules_;
};
