// Results of the test module's Bags whose declared type is a List<T> or a
// Collection<T> and whose object is of a class derived from it: WordList and
// FilterSet, which the test module describes, and two classes it does not
// (Kxs.GenTest.Hidden.*). Such a result crosses with kind 1 and its type id
// (generic::to_collection_out), so that the module looks its Python type up.
#include <memory>
#include <string>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Value;
using kxs::generic::Collection;
using kxs::generic::Item;

constexpr char kBags[] = "Kxs.GenTest.Bags";
constexpr char kStringTag[] = "CBE911FC";
constexpr char kFilterTag[] = "9945CB20";
constexpr char kFilter[] = "Korvex.Html.Net.MessageFilter";
constexpr char kHidden[] = "Kxs.GenTest.Hidden.";

// A new collection of the class `type` over the element of `tag`. A
// described class has the definition its generated row gives (its base
// included); a hidden one is defined here, deriving from the plain generic
// class (`what`: "list" or "collection").
std::shared_ptr<Collection> derived(const char* type, const char* tag, const char* what) {
    const auto plain = kxs::generic::new_collection(tag, what);  // defines the generic class
    if (std::string(type).rfind(kHidden, 0) == 0) {
        const kxs::TypeInfo base = kxs::type_info(plain->type_name());
        kxs::define_type(type, base.name, base.interfaces, false);
    }
    return std::make_shared<Collection>(type, tag, false);
}

Value words(const char* type) {
    auto c = derived(type, kStringTag, "list");
    for (const char16_t* text : {u"alpha", u"beta"}) {
        Item item;
        item.kind = Item::Kind::kString;
        item.text = text;
        c->items.push_back(std::move(item));
    }
    return Value::of(c);
}

Value filters(const char* type) {
    auto c = derived(type, kFilterTag, "collection");
    for (int k = 0; k < 2; ++k) {
        Item item;
        item.kind = Item::Kind::kObject;
        item.object = kxs::gen::make_object(kFilter, {});
        c->items.push_back(std::move(item));
    }
    return Value::of(c);
}

std::optional<Value> word_list(const std::shared_ptr<GenericObject>&, Args) {
    return words("Kxs.GenTest.WordList");
}
std::optional<Value> hidden_list(const std::shared_ptr<GenericObject>&, Args) {
    return words("Kxs.GenTest.Hidden.WordBag");
}
std::optional<Value> filter_set(const std::shared_ptr<GenericObject>&, Args) {
    return filters("Kxs.GenTest.FilterSet");
}
std::optional<Value> hidden_collection(const std::shared_ptr<GenericObject>&, Args) {
    return filters("Kxs.GenTest.Hidden.FilterBag");
}

const bool kRegistered = (kxs::gen::behaviour(kBags)
                              .method("call_000_WordListResult", &word_list)
                              .method("call_000_HiddenListResult", &hidden_list)
                              .method("call_000_FilterSetResult", &filter_set)
                              .method("call_000_HiddenCollectionResult", &hidden_collection),
                          true);

}  // namespace
