// The stand-in library of form editing and submission.
//
// A test double without any network. An editor edits one form element of
// a document's tree: found by the element itself, by its index among the
// document's forms or by its id, or appended to the body as a new form.
// Its controls are the form's input, select, text-area, button and
// data-list descendants in tree order. An element is one control object
// while anything holds it (a wrapper, or the editor that handed it out),
// so that an input's typed values, kept beside its attributes, read back
// as they were set. Names,
// ids, values and types are the elements' attributes; an option collection
// lists the real option children of its select or data list.
//
// A submission records what it sent, method, action, the named fields
// and the timeout ticks, as the text of its content ("POST /send",
// "name=value" lines, "timeout=<ticks>"), and answers a successful
// response over that content; its document is an HTML document whose
// address is the action.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_dom.h"

namespace {

using kxs::dom::TreeNode;
using kxs::dom::TreeNodePtr;
using kxs::dom::descendant_text;
using kxs::dom::descendants;
using kxs::dom::set_text;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;
using ObjectRef = std::shared_ptr<GenericObject>;

constexpr char kForms[] = "Korvex.Html.Forms.";
constexpr char kFormEditor[] = "Korvex.Html.Forms.FormEditor";
constexpr char kFormSubmitter[] = "Korvex.Html.Forms.FormSubmitter";
constexpr char kSubmissionResult[] = "Korvex.Html.Forms.SubmissionResult";
constexpr char kDataListElement[] = "Korvex.Html.Forms.DataListElement";
constexpr char kOptionCollection[] = "Korvex.Html.Forms.OptionCollection";
constexpr char kHttpMethod[] = "Korvex.Html.Net.HttpMethod";
constexpr char kStringContent[] = "Korvex.Html.Net.StringContent";
constexpr char kResponse[] = "Korvex.Html.Net.ResponseMessage";
constexpr char kUrl[] = "Korvex.Html.Url";
constexpr char kHtmlDocument[] = "Korvex.Html.HTMLDocument";
constexpr char kStringTag[] = "CBE911FC";
constexpr std::uint16_t kElementNode = 1;

bool is(const TreeNodePtr& n, const char16_t* name) {
    return n && n->dom_node_type() == kElementNode && n->dom_name() == name;
}


Value attribute(const TreeNode& n, const char16_t* name) {
    auto v = n.dom_attribute(name);
    return v ? Value::string(*v) : Value::null();
}

void set_attribute(TreeNode& n, const char16_t* name, const Value& v) {
    if (v.kind == Value::Kind::kString)
        n.dom_set_attribute(name, v.s);
    else
        n.dom_remove_attribute(name);
}

void set_flag(TreeNode& n, const char16_t* name, bool on) {
    if (on)
        n.dom_set_attribute(name, u"");
    else
        n.dom_remove_attribute(name);
}

// The types an input's "type" attribute names, by their InputElementType
// value (1 to 22).
const std::vector<std::u16string>& input_types() {
    static const std::vector<std::u16string> kTypes = {
        u"hidden", u"text", u"search", u"tel", u"url", u"email", u"password", u"date",
        u"month", u"week", u"time", u"datetime-local", u"number", u"range", u"color",
        u"checkbox", u"radio", u"file", u"submit", u"image", u"reset", u"button"};
    return kTypes;
}

std::int64_t input_type(const TreeNode& n) {
    const auto& types = input_types();
    const auto type = n.dom_attribute(u"type");
    auto it = std::find(types.begin(), types.end(), type ? *type : u"text");
    return it == types.end() ? 2 : (it - types.begin()) + 1;
}

// The control classes by tag, with their FormElementType value.
struct ControlKind {
    const char16_t* tag;
    const char* name;
    std::int64_t element_type;
};
constexpr ControlKind kControls[] = {
    {u"input", "InputElement", 1},  {u"select", "SelectElement", 2}, {u"textarea", "TextAreaElement", 3},
    {u"option", "OptionElement", 4}, {u"button", "ButtonElement", 5}, {u"datalist", "DataListElement", 6}};

const ControlKind* kind_of(const TreeNode& n) {
    for (const ControlKind& k : kControls)
        if (n.dom_node_type() == kElementNode && n.dom_name() == k.tag) return &k;
    return nullptr;
}

Value control_of(const TreeNodePtr& node);

// The options of a select or a data list: its option children.
class Options : public GenericObject {
public:
    Options(std::string type, TreeNodePtr owner) : GenericObject(std::move(type)), owner_(std::move(owner)) {}

    std::vector<TreeNodePtr> options() const {
        std::vector<TreeNodePtr> out;
        for (const TreeNodePtr& c : owner_->dom_children())
            if (is(c, u"option")) out.push_back(c);
        return out;
    }
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Count") return Value::integer(static_cast<std::int64_t>(options().size()));
        return {};
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = options();
        if (index >= all.size()) return 2;  // a negative index arrives as a huge one
        out = control_of(all[index]);
        return 0;
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const TreeNodePtr& o : options()) out.push_back(control_of(o));
        return out;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override;

private:
    TreeNodePtr owner_;
};

// One control of a form: its element, and an input's typed values.
class Control : public GenericObject {
public:
    Control(std::string type, TreeNodePtr node, const ControlKind& kind)
        : GenericObject(std::move(type)), node(std::move(node)), kind(kind) {}
    TreeNodePtr node;
    const ControlKind& kind;
    std::map<std::string, Value, std::less<>> typed;
    std::vector<std::u16string> files;

    bool tag(const char16_t* name) const { return node->dom_name() == name; }

    std::vector<TreeNodePtr> options() const {
        std::vector<TreeNodePtr> out;
        for (const TreeNodePtr& c : node->dom_children())
            if (is(c, u"option")) out.push_back(c);
        return out;
    }

    Value value() const {
        if (tag(u"textarea")) return Value::string(descendant_text(*node));
        if (tag(u"option")) {
            auto v = node->dom_attribute(u"value");
            return Value::string(v ? *v : descendant_text(*node));
        }
        if (tag(u"select")) {
            for (const TreeNodePtr& o : options())
                if (o->dom_attribute(u"selected")) return control_of(o).object->as_generic()->read("Value").value();
            return Value::string(u"");
        }
        return attribute(*node, u"value");
    }

    std::optional<Value> read(const Property& p) override {
        if (p.name == "ElementType") return Value::integer(kind.element_type);
        if (p.name == "Name") return attribute(*node, u"name");
        if (p.name == "Id") return attribute(*node, u"id");
        if (p.name == "Value") return value();
        if (p.name == "HtmlElement") return node->dom_value();
        if (p.name == "Type") {
            if (tag(u"input")) return Value::integer(input_type(*node));
            if (tag(u"button")) {
                const auto type = node->dom_attribute(u"type");
                return Value::integer(type == u"reset" ? 2 : type == u"button" ? 3 : 1);
            }
            if (tag(u"select"))
                return Value::string(node->dom_attribute(u"multiple") ? u"select-multiple" : u"select-one");
            return Value::string(node->dom_name());
        }
        if (p.name == "Options") return Value::of(std::make_shared<Options>(kOptionCollection, node));
        if (p.name == "Multiple" || p.name == "Disabled" || p.name == "Selected") {
            const std::string name(p.name);
            std::u16string attr(name.begin(), name.end());
            attr[0] = static_cast<char16_t>(attr[0] - u'A' + u'a');
            return Value::boolean(node->dom_attribute(attr).has_value());
        }
        if (p.name == "Label") {
            auto v = node->dom_attribute(u"label");
            return Value::string(v ? *v : descendant_text(*node));
        }
        if (p.name == "Text") return Value::string(descendant_text(*node));
        if (p.name == "SelectedOptions") {
            auto values = kxs::generic::new_collection(kStringTag, "list");
            for (const TreeNodePtr& o : options())
                if (o->dom_attribute(u"selected"))
                    values->items.push_back(kxs::generic::item_of(control_of(o).object->as_generic()->read("Value").value()));
            return Value::of(std::move(values));
        }
        if (p.name == "List") {
            const auto id = node->dom_attribute(u"list");
            TreeNodePtr document = node->dom_document();
            if (id && document)
                for (const TreeNodePtr& d : descendants(*document, {u"datalist"}))
                    if (d->dom_attribute(u"id") == id) return control_of(d);
            return Value::null();
        }
        return {};
    }

    bool write(const Property& p, const Value& v) override {
        if (p.name == "Name") set_attribute(*node, u"name", v);
        else if (p.name == "Id") set_attribute(*node, u"id", v);
        else if (p.name == "Value" && tag(u"textarea")) set_text(*node, v.kind == Value::Kind::kString ? v.s : u"");
        else if (p.name == "Value" && tag(u"select")) {
            for (const TreeNodePtr& o : options())
                set_flag(*o, u"selected", v.kind == Value::Kind::kString &&
                                              control_of(o).object->as_generic()->read("Value")->s == v.s);
        } else if (p.name == "Value") set_attribute(*node, u"value", v);
        else if (p.name == "Type" && tag(u"input")) {
            const auto index = kxs::gen::as_int(v);
            if (index < 1 || index > static_cast<std::int64_t>(input_types().size()))
                kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"Unknown input type.");
            node->dom_set_attribute(u"type", input_types()[static_cast<std::size_t>(index - 1)]);
        } else if (p.name == "Type") {
            static const char16_t* kButtons[] = {u"submit", u"reset", u"button"};
            const auto index = kxs::gen::as_int(v);
            if (index < 1 || index > 3) kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"Unknown button type.");
            node->dom_set_attribute(u"type", kButtons[index - 1]);
        } else if (p.name == "Multiple") set_flag(*node, u"multiple", kxs::gen::as_bool(v));
        else if (p.name == "Disabled") set_flag(*node, u"disabled", kxs::gen::as_bool(v));
        else if (p.name == "Selected") set_flag(*node, u"selected", kxs::gen::as_bool(v));
        else if (p.name == "Label") set_attribute(*node, u"label", v);
        else if (p.name == "Text") set_text(*node, v.kind == Value::Kind::kString ? v.s : u"");
        else return false;
        return true;
    }

    // Selects the options of the given indexes or values, and no other.
    void select(const Value& chosen, bool by_index) {
        auto list = std::dynamic_pointer_cast<kxs::generic::Collection>(chosen.object);
        if (!list) kxs::throw_argument_null(by_index ? u"indexes" : u"values");
        const auto all = options();
        for (std::size_t k = 0; k < all.size(); ++k) {
            bool on = false;
            for (const auto& item : list->items)
                on = on || (by_index ? item.number == static_cast<double>(k)
                                     : item.text == control_of(all[k]).object->as_generic()->read("Value")->s);
            set_flag(*all[k], u"selected", on);
        }
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_SelectItems" || entry == "call_001_SelectItems") {
            select(arg(args, 0), entry == "call_000_SelectItems");
            return Value::null();
        }
        // call_000_Set<Kind>Value / call_000_Get<Kind>Value: one typed slot
        // per kind; the texts are the element's value too.
        constexpr std::string_view kSet = "call_000_Set", kGet = "call_000_Get";
        if (entry == "call_000_AddFile") {
            if (arg(args, 0).kind != Value::Kind::kString) kxs::throw_argument_null(u"uri");
            files.push_back(arg(args, 0).s);
            node->dom_set_attribute(u"value", arg(args, 0).s);
            return Value::null();
        }
        if (entry.substr(0, kSet.size()) == kSet) {
            const std::string kind(entry.substr(kSet.size()));
            typed[kind] = arg(args, 0);
            if (kind == "EmailValue" || kind == "PasswordValue" || kind == "WeekValue")
                set_attribute(*node, u"value", arg(args, 0));
            return Value::null();
        }
        if (entry.substr(0, kGet.size()) == kGet) {
            auto it = typed.find(entry.substr(kGet.size()));
            if (it != typed.end()) return it->second;
            return {};  // never set: the declared result's default
        }
        return {};
    }
};

// The control object of an element: the one alive, else a new one. A
// control holds its element, so a live entry's key is never reused.
Value control_of(const TreeNodePtr& node) {
    static std::map<const TreeNode*, std::weak_ptr<Control>> controls;
    std::shared_ptr<Control> control = controls[node.get()].lock();
    if (!control) {
        for (auto it = controls.begin(); it != controls.end();)
            it = it->second.expired() ? controls.erase(it) : std::next(it);
        const ControlKind* kind = kind_of(*node);
        control = std::make_shared<Control>(std::string(kForms) + kind->name, node, *kind);
        controls[node.get()] = control;
    }
    return Value::of(control);
}

std::optional<Value> Options::invoke(std::string_view entry, Args args) {
    if (entry == "call_000_Add") {
        TreeNodePtr option = owner_->dom_insert_element(u"option", owner_->dom_children().size());
        return control_of(option);
    }
    if (entry == "call_000_Remove") {
        auto* control = arg(args, 0).kind == Value::Kind::kObject
                            ? dynamic_cast<Control*>(arg(args, 0).object.get())
                            : nullptr;
        if (control == nullptr) kxs::throw_argument_null(u"option");
        const auto children = owner_->dom_children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] == control->node) {
                owner_->dom_remove_child(i);
                return Value::null();
            }
        kxs::throw_dotnet("System.ArgumentException", u"The option is not in this collection.");
    }
    return {};
}

// The controls of a form, in tree order.
std::vector<TreeNodePtr> controls(const TreeNode& form) {
    return descendants(form, {u"input", u"select", u"textarea", u"button", u"datalist"});
}

// A method's name in upper case, as a request line has it.
std::u16string method_name(const Value& method) {
    std::u16string name = u"GET";
    if (method.kind == Value::Kind::kObject)
        if (auto text = method.object->to_string()) name = *text;
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return name;
}

// What a form's method and action read as, and what they are set to: the
// form's attributes (an HttpMethod kept as its name).
std::optional<Value> read_form(TreeNode& form, const Property& p) {
    if (p.name == "Method") {
        const auto name = form.dom_attribute(u"method");
        return Value::of(kxs::gen::make_object(kHttpMethod, {Value::string(name ? *name : u"GET")}));
    }
    if (p.name == "Action") return attribute(form, u"action");
    return {};
}

bool write_form(TreeNode& form, const Property& p, const Value& v) {
    if (p.name == "Method") {
        if (v.kind == Value::Kind::kNull) form.dom_remove_attribute(u"method");
        else form.dom_set_attribute(u"method", method_name(v));
        return true;
    }
    if (p.name == "Action") {
        set_attribute(form, u"action", v);
        return true;
    }
    return false;
}

class Editor : public GenericObject {
public:
    Editor(std::string type, TreeNodePtr form) : GenericObject(std::move(type)), form(std::move(form)) {}
    TreeNodePtr form;
    std::vector<std::shared_ptr<kxs::Object>> handed_out;  // the controls it gave, kept with their values

    Value keep(Value control) {
        if (std::find(handed_out.begin(), handed_out.end(), control.object) == handed_out.end())
            handed_out.push_back(control.object);
        return control;
    }

    std::optional<Value> read(const Property& p) override {
        if (p.name == "Form") return form->dom_value();
        if (p.name == "Count") return Value::integer(static_cast<std::int64_t>(controls(*form).size()));
        return read_form(*form, p);
    }
    bool write(const Property& p, const Value& v) override { return write_form(*form, p, v); }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = controls(*form);
        if (index >= all.size()) return 2;
        out = keep(control_of(all[index]));
        return 0;
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const TreeNodePtr& c : controls(*form)) out.push_back(keep(control_of(c)));
        return out;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_AddInput" && entry != "call_001_AddInput") return {};
        TreeNodePtr input = form->dom_insert_element(u"input", form->dom_children().size());
        set_attribute(*input, u"name", arg(args, 0));
        Value control = keep(control_of(input));
        if (args.size() > 1) {
            Property type{"Type", {}, nullptr};
            control.object->as_generic()->write(type, arg(args, 1));
        }
        return control;
    }
};

// The form a constructor or factory names: (form), (document, index) or
// (document, id).
TreeNodePtr form_named(Args args, std::size_t first) {
    if (args.size() == first + 1) {
        TreeNodePtr form = kxs::dom::tree_node_arg(args, first);
        if (!form) kxs::throw_argument_null(u"form");
        if (!is(form, u"form")) kxs::throw_dotnet("System.ArgumentException", u"The element is not a form.");
        return form;
    }
    TreeNodePtr document = kxs::dom::tree_node_arg(args, first);
    if (!document) kxs::throw_argument_null(u"document");
    const auto forms = descendants(*document, {u"form"});
    const Value& key = arg(args, first + 1);
    if (key.kind == Value::Kind::kString) {
        for (const TreeNodePtr& f : forms)
            if (f->dom_attribute(u"id") == key.s) return f;
        kxs::throw_dotnet("System.ArgumentException", u"The document has no form with the id '" + key.s + u"'.");
    }
    if (key.kind == Value::Kind::kNull) kxs::throw_argument_null(u"id");
    const std::int64_t index = kxs::gen::as_int(key);
    if (index < 0 || index >= static_cast<std::int64_t>(forms.size()))
        kxs::throw_dotnet("System.ArgumentOutOfRangeException",
                          u"Index was out of range. (Parameter 'index')");
    return forms[static_cast<std::size_t>(index)];
}

std::optional<Value> create(const ObjectRef&, Args args) {
    return Value::of(std::make_shared<Editor>(kFormEditor, form_named(args, 0)));
}

std::optional<Value> create_new(const ObjectRef&, Args args) {
    TreeNodePtr document = kxs::dom::tree_node_arg(args, 0);
    if (!document) kxs::throw_argument_null(u"document");
    auto bodies = descendants(*document, {u"body"});
    TreeNodePtr parent = bodies.empty() ? document : bodies.front();
    TreeNodePtr form = parent->dom_insert_element(u"form", parent->dom_children().size());
    return Value::of(std::make_shared<Editor>(kFormEditor, form));
}

class Submitter : public GenericObject {
public:
    Submitter(std::string type, TreeNodePtr form) : GenericObject(std::move(type)), form(std::move(form)) {}
    TreeNodePtr form;

    std::optional<Value> read(const Property& p) override { return read_form(*form, p); }
    bool write(const Property& p, const Value& v) override { return write_form(*form, p, v); }
    std::optional<Value> invoke(std::string_view entry, Args args) override;
};

ObjectRef new_submitter(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<GenericObject>(type);  // made without a constructor
    if (args.size() == 1 && args[0].kind == Value::Kind::kObject)
        if (auto* editor = dynamic_cast<Editor*>(args[0].object.get()))
            return std::make_shared<Submitter>(type, editor->form);
    return std::make_shared<Submitter>(type, form_named(args, 0));
}

// The text of what a submission sent.
std::u16string sent(TreeNode& form, const std::u16string& action, Args args) {
    std::u16string text = method_name(*read_form(form, Property{"Method", {}, nullptr})) + u" " + action + u"\n";
    for (const TreeNodePtr& c : controls(form)) {
        const auto name = c->dom_attribute(u"name");
        if (!name) continue;
        Value value = control_of(c).object->as_generic()->read("Value").value();
        text += *name + u"=" + (value.kind == Value::Kind::kString ? value.s : u"") + u"\n";
    }
    if (!args.empty()) text += u"timeout=" + kxs::utf8_to_u16(std::to_string(kxs::gen::as_int(arg(args, 0)))) + u"\n";
    return text;
}

class Submission : public GenericObject {
public:
    Submission(std::string type, std::u16string action, Value response)
        : GenericObject(std::move(type)), action(std::move(action)), response(std::move(response)) {}
    std::u16string action;
    Value response;

    std::optional<Value> read(const Property& p) override {
        if (p.name == "ResponseMessage") return response;
        if (p.name == "Content") return response.object->as_generic()->properties["Content"];
        if (p.name == "IsSuccess") return Value::boolean(true);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry != "call_000_LoadDocument") return {};
        return Value::of(kxs::gen::make_object(
            kHtmlDocument, {Value::string(u"<html><body><p>Thank you</p></body></html>"), Value::string(action)}));
    }
};

std::optional<Value> Submitter::invoke(std::string_view entry, Args args) {
    if (entry != "call_000_Submit" && entry != "call_001_Submit") return {};
    if (!args.empty() && kxs::gen::as_int(arg(args, 0)) < 0)
        kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"The timeout is negative. (Parameter 'timeout')");
    const auto action = form->dom_attribute(u"action");
    if (!action || action->empty())
        kxs::throw_dotnet("System.InvalidOperationException", u"The form has no action to submit to.");
    auto content = kxs::gen::make_object(kStringContent, {Value::string(sent(*form, *action, args))});
    auto response = kxs::gen::make_object(kResponse, {});
    response->properties["Content"] = Value::of(content);
    response->properties["IsSuccess"] = Value::boolean(true);
    response->properties["ResponseUri"] = Value::of(kxs::gen::make_object(kUrl, {Value::string(*action)}));
    return Value::of(std::make_shared<Submission>(kSubmissionResult, *action, Value::of(response)));
}

ObjectRef new_data_list(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<GenericObject>(type);
    TreeNodePtr element = kxs::dom::tree_node_arg(args, 0);
    if (!element) kxs::throw_argument_null(u"element");
    if (!is(element, u"datalist")) kxs::throw_dotnet("System.ArgumentException", u"The element is not a data list.");
    return std::dynamic_pointer_cast<GenericObject>(control_of(element).object);
}

const bool kRegistered = (kxs::gen::behaviour(kFormEditor)
                              .method("call_000_Create", &create)
                              .method("call_001_Create", &create)
                              .method("call_002_Create", &create)
                              .method("call_000_CreateNew", &create_new),
                          kxs::gen::behaviour(kFormSubmitter).factory(&new_submitter),
                          kxs::gen::behaviour(kDataListElement).factory(&new_data_list), true);

}  // namespace
