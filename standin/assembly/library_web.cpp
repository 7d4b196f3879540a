// The stand-in library's core web types.
//
// A test double of the .NET values behind the root module's web types:
// URLs that split an absolute URL into its parts, rebuild it and resolve a
// relative reference against a base; their search parameters as an ordered
// list of name-value pairs (a query keeps its text until they change; one
// set through `search` is percent-encoded as a query);
// configurations that keep their sandbox flags; fonts settings that keep
// their lookup folders; MIME types from their text
// or from a small table of file extensions; byte buffers with real storage
// and typed arrays as views over them (element width and byte offset).
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::ascii_lower;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::Value;

// The reference points into the argument's own Value, so it holds for as long as the argument
// does. A value of another kind, null included, throws rather than being turned into text, so
// callers can use the result unchecked.
const std::u16string& string_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    if (v.kind != Value::Kind::kString)
        kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    return v.s;
}

// The items of a collection argument (a string array, an element array).
const std::vector<kxs::generic::Item>& items_of(const Value& v) {
    // A failed cast and a value that is no object both end up as nullptr, so the one check below
    // covers them.
    auto* c = v.kind == Value::Kind::kObject ? dynamic_cast<kxs::generic::Collection*>(v.object.get())
                                             : nullptr;
    if (c == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    // A reference to the collection's own list, not a copy: it stays good while the collection
    // lives and is not resized.
    return c->items;
}

std::u16string strip_prefix(const std::u16string& text, char16_t prefix) {
    return !text.empty() && text.front() == prefix ? text.substr(1) : text;
}

// ---- search parameters ---------------------------------------------------------

bool unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '*' || c == '-' || c == '.' || c == '_';
}

// The byte has to be unsigned: a plain char above 0x7F may be negative, and the shift would then
// give an index outside kHex. For 0xC3 the digits are 12 and 3, hence "%C3".
void percent_escape(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// application/x-www-form-urlencoded: a blank is '+', other bytes outside the
// unreserved set are %XX of their UTF-8 form.
std::u16string form_encode(const std::u16string& text) {
    std::string out;
    // Works on UTF-8 bytes, not on UTF-16 units, so one character can give several escapes: U+00E9
    // is the bytes C3 A9 and becomes "%C3%A9".
    for (unsigned char c : kxs::u16_to_utf8(text)) {
        if (c == ' ') out += '+';
        else if (unreserved(static_cast<char>(c))) out += static_cast<char>(c);
        else percent_escape(out, c);
    }
    return kxs::utf8_to_u16(out);
}

// A text as a URL's query: controls, a blank, '"', '#', '<', '>' and what is
// not ASCII are %XX of their UTF-8 form; the rest, '%' too, stays as it is.
std::u16string query_encode(const std::u16string& text) {
    std::string out;
    for (unsigned char c : kxs::u16_to_utf8(text)) {
        // The first two tests take in the controls, the blank, DEL and the bytes of non-ASCII
        // characters. '&', '=' and '+' pass through, so the text still splits into pairs, while an
        // escaped '#' cannot start a fragment when the URL is parsed again. As '%' passes too,
        // "a%20b" is not escaped twice.
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '#' || c == '<' || c == '>') percent_escape(out, c);
        else out += static_cast<char>(c);
    }
    return kxs::utf8_to_u16(out);
}

// Gives -1 for what is no hex digit, which form_decode tests before it uses the value.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The inverse of form_encode, but lenient: an escape that is cut short or has a wrong digit stays
// as literal text, so "100%" and "%4" decode to themselves.
std::u16string form_decode(const std::u16string& text) {
    const std::string in = kxs::u16_to_utf8(text);
    std::string out;
    // Escapes are turned back into bytes first and the whole is converted to UTF-16 at the end.
    // Converting piece by piece would break "%C3%A9", whose two bytes form one character.
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') {
            out += ' ';
        } else if (in[i] == '%' && i + 2 < in.size() && hex_value(in[i + 1]) >= 0 && hex_value(in[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(in[i + 1]) * 16 + hex_value(in[i + 2]));
            // Skips the two digits; the loop's own step then passes the '%'.
            i += 2;
        } else {
            out += in[i];
        }
    }
    return kxs::utf8_to_u16(out);
}

constexpr char kSearchParamsType[] = "Korvex.Html.UrlSearchParams";

// The pairs of a query, in their order. The query keeps the text it was
// given (a URL's "?q" stays "?q") until a pair changes; from then on it is
// the pairs' serialisation.
class SearchParams : public kxs::gen::GenericObject {
public:
    SearchParams() : GenericObject(kSearchParamsType) {}

    // Names and values in decoded form. Code that alters the list must call changed() as well, or
    // query() goes on returning the text in `given`.
    std::vector<std::pair<std::u16string, std::u16string>> pairs;

    // The query as given, without its '?'; none once the pairs changed, or
    // where no query was given.
    std::optional<std::u16string> given;

    // A query (an empty one included) as it follows the '?' of a URL.
    void parse(const std::u16string& text) {
        // Kept even when it is empty: that is how a URL ending in a bare '?' differs from one
        // without a query.
        given = text;
        pairs.clear();
        std::size_t i = 0;
        // The last part ends at text.size(), which puts i one past the size and ends the loop. For
        // "a=1&" (size 4) the second round starts at 4, finds an empty part and skips it. An empty
        // text has to be ruled out separately, though the part it would give is skipped too.
        while (i <= text.size() && !text.empty()) {
            std::size_t end = text.find(u'&', i);
            if (end == std::u16string::npos) end = text.size();
            const std::u16string part = text.substr(i, end - i);
            if (!part.empty()) {
                // The first '=' divides the part: "a=b=c" is the name "a" with the value "b=c".
                // Without one, substr(0, npos) takes the whole part as the name and the value is
                // empty.
                const std::size_t eq = part.find(u'=');
                pairs.emplace_back(form_decode(part.substr(0, eq)),
                                   eq == std::u16string::npos ? u"" : form_decode(part.substr(eq + 1)));
            }
            i = end + 1;
        }
    }

    // Makes the query the pairs' own: none where there are none.
    void changed() { given.reset(); }

    // Unlike parsing an empty text, this leaves no query at all, so the URL loses its '?' as well.
    void clear() {
        given.reset();
        pairs.clear();
    }

    // Copies text and pairs together, as the two describe the same query. The object itself stays,
    // so those who hold it see the new content.
    void assign(const SearchParams& other) {
        given = other.given;
        pairs = other.pairs;
    }

    // The query of a URL without its '?', and whether it has one: the text
    // it was given, else the pairs' serialisation (none for no pairs).
    bool query(std::u16string& out) const {
        // The result says whether there is a query, apart from its text: a given but empty one
        // returns true with an empty `out`.
        if (given) {
            out = *given;
            return true;
        }
        // Once the pairs have changed, an empty serialisation means that there are no pairs, since
        // even a pair of two empty texts gives "=".
        out = serialize();
        return !out.empty();
    }

    // Builds the text afresh from the decoded pairs, so it can differ from the text that was
    // parsed: "a=%20&b" comes out as "a=+&b=".
    std::u16string serialize() const {
        std::u16string out;
        for (const auto& [name, value] : pairs) {
            // The separator depends on what is already written. That works because a pair writes
            // at least its '=', so `out` is not empty after the first one.
            if (!out.empty()) out += u'&';
            out += form_encode(name) + u'=' + form_encode(value);
        }
        return out;
    }

    // Dispatches on the entry name. The branches that alter the pairs call changed(), so the
    // owning URL's next href() is built from the pairs and not from the text it was parsed from.
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Append") {
            changed();
            pairs.emplace_back(string_arg(args, 0), string_arg(args, 1));
            return Value::null();
        }
        if (entry == "call_000_Delete") {
            const std::u16string& name = string_arg(args, 0);
            changed();
            // Removes the pairs of that name wherever they stand and keeps the order of the rest.
            // If none remain, the URL shows no '?'.
            pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                       [&](const auto& p) { return p.first == name; }),
                        pairs.end());
            return Value::null();
        }
        if (entry == "call_000_Get") {
            // The first pair of the name wins; a name that is not there gives null and not an
            // empty text, which would look like a pair without a value.
            for (const auto& p : pairs)
                if (p.first == string_arg(args, 0)) return Value::string(p.second);
            return Value::null();
        }
        if (entry == "call_000_GetAll") {
            // A new list per call, empty where the name is missing; altering it does not touch the
            // pairs.
            auto values = kxs::generic::new_collection("CBE911FC", "list");
            for (const auto& p : pairs)
                if (p.first == string_arg(args, 0))
                    values->items.push_back(kxs::generic::item_of(Value::string(p.second)));
            return Value::of(std::move(values));
        }
        if (entry == "call_000_Has") {
            const std::u16string& name = string_arg(args, 0);
            return Value::boolean(std::any_of(pairs.begin(), pairs.end(),
                                              [&](const auto& p) { return p.first == name; }));
        }
        if (entry == "call_000_Set") {
            // The first pair of the name takes the value, the others go.
            const std::u16string& name = string_arg(args, 0);
            const std::u16string& value = string_arg(args, 1);
            changed();
            bool found = false;
            // Setting "a" to 9 in "a=1&b=2&a=3" gives "a=9&b=2": the first pair keeps its place
            // and the later one is erased. The iterator steps on by hand, since erase already
            // returns the next position.
            for (auto it = pairs.begin(); it != pairs.end();) {
                if (it->first != name) {
                    ++it;
                } else if (!found) {
                    it->second = value;
                    found = true;
                    ++it;
                } else {
                    it = pairs.erase(it);
                }
            }
            // A name that was not there is added at the end.
            if (!found) pairs.emplace_back(name, value);
            return Value::null();
        }
        if (entry == "call_000_Sort") {
            // Even where the order turns out the same, the query is from now on the serialised
            // form.
            changed();
            // The sort must be stable, as pairs of the same name have to keep their order. Names
            // compare by UTF-16 code unit, so "Z" comes before "a".
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            return Value::null();
        }
        // An empty optional marks an entry without a branch here; a handled call that has no
        // result returns Value::null() instead.
        return {};
    }

    // Enumerated as string pairs: one String[] of two items per pair.
    std::optional<std::vector<Value>> elements() override {
        // The arrays are built from copies of the pairs, so changing one of them does not change
        // the query.
        std::vector<Value> out;
        for (const auto& [name, value] : pairs) {
            auto pair = kxs::generic::new_collection("CBE911FC", "array");
            pair->items.push_back(kxs::generic::item_of(Value::string(name)));
            pair->items.push_back(kxs::generic::item_of(Value::string(value)));
            out.push_back(Value::of(std::move(pair)));
        }
        return out;
    }
};

// ---- URLs ------------------------------------------------------------------

bool special_scheme(const std::u16string& scheme) {
    // These schemes are written with "//", get their dot segments resolved and, except for "file",
    // need a host. Expects the lower-case form that scheme_of returns.
    return scheme == u"http" || scheme == u"https" || scheme == u"ws" || scheme == u"wss" ||
           scheme == u"ftp" || scheme == u"file";
}

// An empty result means that the scheme has no default port. Comparing an empty port with it is
// harmless, because clearing an empty port changes nothing.
std::u16string default_port(const std::u16string& scheme) {
    if (scheme == u"http" || scheme == u"ws") return u"80";
    if (scheme == u"https" || scheme == u"wss") return u"443";
    if (scheme == u"ftp") return u"21";
    return u"";
}

// The scheme of an absolute URL ("http" of "http://..."), or empty.
std::u16string scheme_of(const std::u16string& text) {
    // Also serves to tell absolute from relative: resolve() treats a text as relative when this
    // returns an empty string.
    const std::size_t colon = text.find(u':');
    if (colon == std::u16string::npos || colon == 0) return u"";
    for (std::size_t i = 0; i < colon; ++i) {
        const char16_t c = text[i];
        const bool alpha = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        // A scheme starts with a letter, and digits, '+', '-' and '.' may follow it. A '/' before
        // the colon fails here, so "a/b:c" counts as a relative path and not as a URL with a
        // scheme.
        if (!(alpha || (i > 0 && other))) return u"";
    }
    return ascii_lower(text.substr(0, colon));
}

// Removes "." and ".." segments of a path.
std::u16string remove_dot_segments(const std::u16string& path) {
    // The segments kept so far, used as a stack: ".." takes the last one off. "/a/b/../c" pushes a
    // and b, drops b, pushes c and gives "/a/c".
    std::vector<std::u16string> out;
    std::size_t i = 0;
    const bool absolute = !path.empty() && path.front() == u'/';
    // Skips the leading '/', which would otherwise yield an empty first segment; it is put back
    // when the segments are joined.
    if (absolute) i = 1;
    bool trailing = false;
    // The bound includes path.size() so that a final '/' yields an empty last segment, which keeps
    // the slash: "/a/" has the segments "a" and "".
    while (i <= path.size()) {
        std::size_t end = path.find(u'/', i);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string segment = path.substr(i, end - i);
        trailing = segment == u"." || segment == u"..";
        if (segment == u"..") {
            // A ".." above the root has nothing to take off and is dropped, so "/../a" is "/a".
            if (!out.empty()) out.pop_back();
        } else if (segment != u".") {
            out.push_back(segment);
        }
        i = end + 1;
    }
    // A path that ends in a dot segment names a folder, so an empty segment is added for the
    // closing slash: "/a/b/.." gives "/a/" and "/.." gives "/".
    if (trailing) out.emplace_back();
    std::u16string joined = absolute ? u"/" : u"";
    for (std::size_t k = 0; k < out.size(); ++k) joined += (k ? u"/" : u"") + out[k];
    return joined;
}

[[noreturn]] void invalid_url(const std::u16string& text) {
    kxs::throw_dotnet("System.UriFormatException", u"Invalid URL: '" + text + u"'");
}

// Keeps a URL as separate parts without their delimiters: the fragment has no '#', the scheme no
// ':'. A port equal to the scheme's default is stored as empty. The query lives in the search
// parameters object alone, which callers can change through the SearchParams property; href()
// therefore puts the text together anew on each call.
class Url : public kxs::gen::GenericObject {
public:
    explicit Url(const std::string& type)
        : GenericObject(type), params_(std::make_shared<SearchParams>()) {}

    // An absolute URL.
    void parse(const std::u16string& text) {
        const std::u16string scheme = scheme_of(text);
        if (scheme.empty()) invalid_url(text);
        // The parts are gathered in a temporary and taken over at the end, so a text that throws
        // half-way leaves this URL as it was.
        Url parsed(type_name());
        // Must be set before authority() runs, which looks up the default port by it.
        parsed.scheme_ = scheme;
        std::u16string rest = text.substr(scheme.size() + 1);
        parsed.split_fragment_and_query(rest);
        if (rest.compare(0, 2, u"//") == 0) {
            rest = rest.substr(2);
            // Without a slash, substr(0, npos) takes the whole rest as the authority and the path
            // is left empty.
            const std::size_t slash = rest.find(u'/');
            parsed.authority(rest.substr(0, slash));
            rest = slash == std::u16string::npos ? u"" : rest.substr(slash);
            if (special_scheme(scheme) && parsed.hostname_.empty() && scheme != u"file")
                invalid_url(text);
        } else if (special_scheme(scheme) && (scheme != u"file" || rest.compare(0, 1, u"/") != 0)) {
            // A file URL may leave out its empty host ("file:/tmp/a.html");
            // the other special schemes name a host.
            invalid_url(text);
        }
        parsed.path_ = special_scheme(scheme) ? remove_dot_segments(rest.empty() ? u"/" : rest) : rest;
        take(parsed);
    }

    // A reference resolved against a base URL.
    void resolve(const std::u16string& reference, const std::u16string& base) {
        // A reference with a scheme of its own is complete; the base is then not even parsed, so
        // an invalid one goes unnoticed.
        if (!scheme_of(reference).empty()) {
            parse(reference);
            return;
        }
        Url b(type_name());
        b.parse(base);
        std::u16string rest = reference;
        if (rest.compare(0, 2, u"//") == 0) {
            parse(b.scheme_ + u":" + reference);
            return;
        }
        Url r(type_name());
        // Starts from the base's scheme, credentials, host and port. Its fragment is not copied,
        // so the result has one only if the reference does.
        r.scheme_ = b.scheme_;
        r.username_ = b.username_;
        r.password_ = b.password_;
        r.hostname_ = b.hostname_;
        r.port_ = b.port_;
        // Worked out before the split below, which cuts the query off `rest`. A '?' counts only in
        // front of the '#': "#a?b" has a fragment and no query.
        const bool has_query = rest.find(u'?') != std::u16string::npos &&
                               rest.find(u'?') < std::min(rest.find(u'#'), rest.size());
        r.split_fragment_and_query(rest);
        // The reference was empty, a query or a fragment. The base's path stays, and its query too
        // unless the reference brings one: against "/p?x=1", "#f" gives "/p?x=1#f", while a bare
        // "?" replaces the query with an empty one.
        if (rest.empty()) {
            r.path_ = b.path_;
            if (!has_query) r.params_->assign(*b.params_);
        } else if (rest.front() == u'/') {
            r.path_ = remove_dot_segments(rest);
        } else {
            // The reference takes the place of what follows the base path's last slash: "../c.png"
            // against "/a/b.html" becomes "/a/../c.png" and then "/c.png".
            const std::size_t last = b.path_.rfind(u'/');
            const std::u16string dir = last == std::u16string::npos ? u"/" : b.path_.substr(0, last + 1);
            r.path_ = remove_dot_segments(dir + rest);
        }
        take(r);
    }

    // The port shows up only where it is not the default, as it is stored empty otherwise.
    std::u16string host() const { return hostname_ + (port_.empty() ? u"" : u":" + port_); }
    // The query with its '?', empty for none or an empty one.
    std::u16string search() const {
        // The result of query() is ignored here: a bare '?' shows in href() but gives an empty
        // text as Search.
        std::u16string query;
        params_->query(query);
        return query.empty() ? u"" : u"?" + query;
    }
    std::u16string href() const {
        std::u16string out = scheme_ + u":";
        if (special_scheme(scheme_) || !hostname_.empty()) {
            out += u"//";
            if (!username_.empty() || !password_.empty())
                out += username_ + (password_.empty() ? u"" : u":" + password_) + u"@";
            out += host();
        }
        std::u16string query;
        // Goes by the returned flag and not by the text, so that the '?' of an empty query is
        // kept.
        if (params_->query(query)) out += path_ + u"?" + query;
        else out += path_;
        return out + (fragment_.empty() ? u"" : u"#" + fragment_);
    }
    std::optional<std::u16string> to_string() const override { return href(); }

    std::optional<Value> read(const kxs::gen::Property& access) override {
        const std::string_view property = access.name;
        if (property == "Href") return Value::string(href());
        // Where there is no scheme-and-host origin, the result is the text "null", not a null
        // value.
        if (property == "Origin")
            return Value::string(special_scheme(scheme_) && scheme_ != u"file"
                                     ? scheme_ + u"://" + host() : u"null");
        if (property == "Protocol") return Value::string(scheme_ + u":");
        if (property == "Username") return Value::string(username_);
        if (property == "Password") return Value::string(password_);
        if (property == "Host") return Value::string(host());
        if (property == "Hostname") return Value::string(hostname_);
        if (property == "Port") return Value::string(port_);
        if (property == "Pathname") return Value::string(path_);
        if (property == "Search") return Value::string(search());
        if (property == "Hash") return Value::string(fragment_.empty() ? u"" : u"#" + fragment_);
        // Hands out the URL's own object, not a copy: a pair appended to it appears in the next
        // href().
        if (property == "SearchParams") return Value::of(params_);
        return {};
    }

    bool write(const kxs::gen::Property& access, const Value& value) override {
        const std::string_view property = access.name;
        // The kind is tested before the name, so a value that is no string throws even for a
        // property that is not known here.
        if (value.kind != Value::Kind::kString)
            kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        const std::u16string& v = value.s;
        if (property == "Href") {
            parse(v);
        } else if (property == "Protocol") {
            std::u16string scheme = ascii_lower(v);
            if (!scheme.empty() && scheme.back() == u':') scheme.pop_back();
            if (scheme_of(scheme + u":").empty()) return true;  // an invalid scheme is ignored
            scheme_ = scheme;
            // The port is looked at again under the new scheme: a URL on http with port 443 loses
            // the port when it changes to https.
            if (port_ == default_port(scheme_)) port_.clear();
        } else if (property == "Username") {
            username_ = v;
        } else if (property == "Password") {
            password_ = v;
        } else if (property == "Host") {
            // Sets host and port together: "example.com" without a port clears the one there was,
            // whereas writing Hostname leaves the port alone.
            authority_host(v);
        } else if (property == "Hostname") {
            hostname_ = ascii_lower(v);
        } else if (property == "Port") {
            port_ = v == default_port(scheme_) ? u"" : v;
        } else if (property == "Pathname") {
            // A missing leading slash is added before the dot segments go, so "a/../b" becomes
            // "/b".
            path_ = remove_dot_segments(v.empty() || v.front() != u'/' ? u"/" + v : v);
        } else if (property == "Search") {
            // An empty text takes the query away; else the query is the
            // text, less a '?', encoded as a query so that it stays one.
            if (v.empty()) params_->clear();
            else params_->parse(query_encode(strip_prefix(v, u'?')));
        } else if (property == "Hash") {
            fragment_ = strip_prefix(v, u'#');
        } else {
            return false;
        }
        // True means that the property is known here, also when the value was ignored as with an
        // invalid scheme.
        return true;
    }

    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry == "call_000_ToJson") return Value::string(href());
        return {};
    }

private:
    // Takes the parts of `other`; the search parameters object stays the
    // same one, so that a reader of it sees the new query.
    void take(const Url& other) {
        scheme_ = other.scheme_;
        username_ = other.username_;
        password_ = other.password_;
        hostname_ = other.hostname_;
        port_ = other.port_;
        path_ = other.path_;
        fragment_ = other.fragment_;
        // Assigns into the existing object rather than sharing the pointer of `other`, which would
        // tie this URL's query to the temporary's and cut off those who hold the present one.
        params_->assign(*other.params_);
    }
    // Shortens `rest` in place to what precedes the query and the fragment. Parts that are missing
    // leave the members alone.
    void split_fragment_and_query(std::u16string& rest) {
        // The fragment has to be cut off before the '?' is looked for, as it may contain one: in
        // "/p#a?b" the fragment is "a?b".
        const std::size_t hash = rest.find(u'#');
        if (hash != std::u16string::npos) {
            fragment_ = rest.substr(hash + 1);
            rest.erase(hash);
        }
        const std::size_t query = rest.find(u'?');
        if (query != std::u16string::npos) {
            params_->parse(rest.substr(query + 1));
            rest.erase(query);
        }
    }
    void authority(const std::u16string& text) {
        // The last '@' ends the credentials, so one inside a password does not cut them short.
        // Within them the first ':' divides: "u:p:q@h" is the user "u" with the password "p:q" on
        // host "h".
        const std::size_t at = text.rfind(u'@');
        if (at != std::u16string::npos) {
            const std::u16string user = text.substr(0, at);
            const std::size_t colon = user.find(u':');
            username_ = user.substr(0, colon);
            password_ = colon == std::u16string::npos ? u"" : user.substr(colon + 1);
        }
        authority_host(at == std::u16string::npos ? text : text.substr(at + 1));
    }
    void authority_host(const std::u16string& text) {
        const std::size_t colon = text.rfind(u':');
        // The host is kept in lower case. For "Example.com:8080" this leaves "example.com", and
        // the next line takes "8080".
        hostname_ = ascii_lower(text.substr(0, colon));
        port_ = colon == std::u16string::npos ? u"" : text.substr(colon + 1);
        if (port_ == default_port(scheme_)) port_.clear();
    }

    std::u16string scheme_, username_, password_, hostname_, port_, path_, fragment_;
    // Created with the URL and not replaced afterwards; parse() and take() just change its
    // content.
    std::shared_ptr<SearchParams> params_;
};

std::shared_ptr<kxs::gen::GenericObject> new_url(const std::string& type, Args args) {
    // Made without a constructor (kxs_new_generic_object): a blank page.
    auto url = std::make_shared<Url>(type);
    // One argument has to be an absolute URL; with two, the first is the reference and the second
    // its base.
    if (args.size() == 0)
        url->parse(u"about:blank");
    else if (args.size() == 1)
        url->parse(string_arg(args, 0));
    else
        url->resolve(string_arg(args, 0), string_arg(args, 1));
    return url;
}

// ---- configuration and fonts settings ---------------------------------------------

// A configuration keeps its sandbox flags as a stored property.
constexpr char kConfiguration[] = "Korvex.Html.Configuration";

std::optional<Value> create_configuration(const std::shared_ptr<kxs::gen::GenericObject>&, Args) {
    return Value::of(kxs::gen::make_object(kConfiguration, {}));
}

// The lookup folders, as the last call set them.
class FontsSettings : public kxs::gen::GenericObject {
public:
    explicit FontsSettings(const std::string& type) : GenericObject(type) {}

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        // The overloads are treated alike: the first argument is read and a further one is
        // ignored.
        if (entry == "call_000_SetFontsLookupFolder" || entry == "call_001_SetFontsLookupFolder") {
            // Replaces the whole list, so folders set earlier are gone.
            folders_ = {string_arg(args, 0)};
            return Value::null();
        }
        if (entry == "call_000_SetFontsLookupFolders" || entry == "call_001_SetFontsLookupFolders") {
            folders_.clear();
            for (const kxs::generic::Item& item : items_of(arg(args, 0)))
                folders_.push_back(item.text);
            return Value::null();
        }
        if (entry == "call_000_GetFontsLookupFolders") {
            // A new array per call; changing it does not change the settings.
            auto out = kxs::generic::new_collection("CBE911FC", "array");
            for (const std::u16string& f : folders_)
                out->items.push_back(kxs::generic::item_of(Value::string(f)));
            return Value::of(std::move(out));
        }
        return {};
    }

private:
    std::vector<std::u16string> folders_;
};

std::shared_ptr<kxs::gen::GenericObject> new_fonts_settings(const std::string& type, Args) {
    return std::make_shared<FontsSettings>(type);
}

// ---- MIME types ---------------------------------------------------------------

constexpr char kMimeType[] = "Korvex.Html.MimeType";

class MimeType : public kxs::gen::GenericObject {
public:
    MimeType(const std::string& type, const std::u16string& text) : GenericObject(type) {
        // What follows the ';' is dropped, so parameters take no part in the text or in equals():
        // "Text/HTML ; charset=utf-8" ends up as "text/html" once the blank is trimmed and the
        // case lowered.
        std::u16string essence = text.substr(0, text.find(u';'));
        while (!essence.empty() && essence.back() == u' ') essence.pop_back();
        // Both sides of the slash must have text: "text", "/html" and "text/" throw.
        const std::size_t slash = essence.find(u'/');
        if (slash == std::u16string::npos || slash == 0 || slash + 1 == essence.size())
            kxs::throw_dotnet("System.ArgumentException", u"Invalid MIME type: '" + text + u"'");
        type_ = ascii_lower(essence.substr(0, slash));
        sub_type_ = ascii_lower(essence.substr(slash + 1));
    }

    std::optional<std::u16string> to_string() const override { return type_ + u"/" + sub_type_; }
    bool equals(const kxs::Object& other) const override {
        // An object of another type gives a null pointer and compares unequal rather than
        // throwing.
        const auto* m = dynamic_cast<const MimeType*>(&other);
        return m != nullptr && m->type_ == type_ && m->sub_type_ == sub_type_;
    }

    std::optional<Value> read(const kxs::gen::Property& access) override {
        const std::string_view property = access.name;
        if (property == "Type") return Value::string(type_);
        if (property == "SubType") return Value::string(sub_type_);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Equals") {
            const Value& other = arg(args, 0);
            return Value::boolean(other.kind == Value::Kind::kObject && equals(*other.object));
        }
        return {};
    }

private:
    std::u16string type_, sub_type_;
};

std::shared_ptr<kxs::gen::GenericObject> new_mime_type(const std::string& type, Args args) {
    // Without arguments it is the general type for binary data, the same one that an unknown file
    // extension gets.
    return std::make_shared<MimeType>(type, args.size() == 0 ? u"application/octet-stream"
                                                             : string_arg(args, 0));
}

struct Extension {
    const char16_t* extension;
    const char16_t* mime;
};
// Extensions stand here in lower case and without a dot, the form that mime_type_of_extension
// looks them up in; an entry in another form would not be found.
const Extension kExtensions[] = {
    {u"html", u"text/html"}, {u"htm", u"text/html"}, {u"xhtml", u"application/xhtml+xml"},
    {u"css", u"text/css"}, {u"js", u"application/javascript"}, {u"json", u"application/json"},
    {u"txt", u"text/plain"}, {u"xml", u"application/xml"}, {u"svg", u"image/svg+xml"},
    {u"png", u"image/png"}, {u"jpg", u"image/jpeg"}, {u"jpeg", u"image/jpeg"},
    {u"gif", u"image/gif"}, {u"webp", u"image/webp"}, {u"pdf", u"application/pdf"},
    {u"md", u"text/markdown"}, {u"mht", u"multipart/related"},
};

std::optional<Value> mime_type_of_extension(const std::shared_ptr<kxs::gen::GenericObject>&, Args args) {
    const std::u16string& name = string_arg(args, 0);
    // Takes a file name as well as a bare extension: "page.HTML" and "html" both look up "html". A
    // name that ends in a dot gives an empty extension and keeps the default.
    const std::size_t dot = name.rfind(u'.');
    const std::u16string extension = ascii_lower(dot == std::u16string::npos ? name : name.substr(dot + 1));
    std::u16string mime = u"application/octet-stream";
    for (const Extension& e : kExtensions)
        if (extension == e.extension) mime = e.mime;
    return Value::of(std::make_shared<MimeType>(kMimeType, mime));
}

// ---- array buffers and typed arrays --------------------------------------------------

constexpr char kArrayBuffer[] = "Korvex.Html.ArrayBuffer";

[[noreturn]] void out_of_range(const char16_t* what) {
    kxs::throw_dotnet("System.ArgumentOutOfRangeException", what);
}

// The stand-in's buffers stay small: a larger one is .NET's out-of-memory.
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 26;

// The limits are tested on the signed count, before the cast: a negative one would otherwise turn
// into a huge size. A count of exactly kMaxBytes (67108864) still passes.
std::vector<std::uint8_t> zeroed_bytes(std::int64_t count) {
    if (count < 0) out_of_range(u"length");
    if (count > kMaxBytes)
        kxs::throw_dotnet("System.OutOfMemoryException", u"Array dimensions exceeded supported range.");
    // The vector's constructor sets the bytes to zero, so a new buffer reads as zeros.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(count));
}

class ArrayBuffer : public kxs::gen::GenericObject {
public:
    explicit ArrayBuffer(std::vector<std::uint8_t> bytes)
        : GenericObject(kArrayBuffer), bytes(std::move(bytes)) {}
    // Typed arrays reach into this vector and check their bounds against the length they were made
    // with, so it must not shrink while a view exists.
    std::vector<std::uint8_t> bytes;

    std::optional<Value> read(const kxs::gen::Property& access) override {
        const std::string_view property = access.name;
        if (property == "ByteLength") return Value::integer(static_cast<std::int64_t>(bytes.size()));
        return {};
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        // The status is 2 for an index past the end, with `out` left alone, and 0 once the item is
        // there; the typed arrays use the same two.
        if (index >= bytes.size()) return 2;
        out = Value::unsigned_integer(bytes[index]);
        return 0;
    }
    std::optional<int> store_item(std::uint64_t index, const Value& value) override {
        if (index >= bytes.size()) return 2;
        // The low eight bits are kept: 300 is stored as 44.
        bytes[index] = static_cast<std::uint8_t>(kxs::gen::as_uint(value));
        return 0;
    }
};

std::int32_t int_arg(Args args, std::size_t index) {
    return static_cast<std::int32_t>(kxs::gen::as_int(arg(args, index)));
}

std::shared_ptr<kxs::gen::GenericObject> new_array_buffer(const std::string&, Args args) {
    if (args.size() == 0) return std::make_shared<ArrayBuffer>(std::vector<std::uint8_t>());
    const Value& v = arg(args, 0);
    if (v.kind == Value::Kind::kInt) {
        // A number is a length in bytes; a record, further down, is content to copy.
        return std::make_shared<ArrayBuffer>(zeroed_bytes(v.i));
    }
    if (v.kind != Value::Kind::kRecord)
        kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    // Copies the record's bytes, so the buffer does not share storage with the argument.
    return std::make_shared<ArrayBuffer>(std::vector<std::uint8_t>(v.record.begin(), v.record.end()));
}

// How a typed array's element lies in the buffer.
enum class Element { kFloat32, kFloat64, kInt8, kInt16, kInt32, kUInt8, kUInt16, kUInt32 };

// Ties a type name to its element. `width` must equal the size of the C++ type that item() and
// put() use for the element, since positions are counted with the one and bytes copied with the
// other.
struct TypedArrayKind {
    const char* type;
    Element element;
    std::size_t width;
};
const TypedArrayKind kTypedArrays[] = {
    {"Korvex.Html.Float32Array", Element::kFloat32, 4},
    {"Korvex.Html.Float64Array", Element::kFloat64, 8},
    {"Korvex.Html.Int8Array", Element::kInt8, 1},
    {"Korvex.Html.Int16Array", Element::kInt16, 2},
    {"Korvex.Html.Int32Array", Element::kInt32, 4},
    {"Korvex.Html.Uint8Array", Element::kUInt8, 1},
    {"Korvex.Html.Uint8ClampedArray", Element::kUInt8, 1},
    {"Korvex.Html.Uint16Array", Element::kUInt16, 2},
    {"Korvex.Html.Uint32Array", Element::kUInt32, 4},
};

// Returns an entry of the static table, which is why a TypedArray can keep a mere reference to it.
const TypedArrayKind& typed_array_kind(const std::string& type) {
    for (const TypedArrayKind& k : kTypedArrays)
        if (type == k.type) return k;
    kxs::throw_dotnet("System.InvalidOperationException", u"not a typed array");
}

template <typename T>
T load(const std::uint8_t* at) {
    T v;
    // Copying the bytes avoids casting the pointer, which would break the aliasing rules and could
    // read from an unaligned address. The bytes are in the machine's own order.
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <typename T>
void store(std::uint8_t* at, T v) {
    std::memcpy(at, &v, sizeof v);
}

// A view of `length` elements from `offset` bytes into a buffer.
class TypedArray : public kxs::gen::GenericObject {
public:
    TypedArray(const TypedArrayKind& kind, std::shared_ptr<ArrayBuffer> buffer, std::size_t offset,
               std::size_t length)
        : GenericObject(kind.type), kind_(kind), buffer_(std::move(buffer)), offset_(offset),
          length_(length) {}

    std::optional<Value> read(const kxs::gen::Property& access) override {
        const std::string_view property = access.name;
        // The same buffer object the view uses, so another view made on it sees this one's writes.
        if (property == "Buffer") return Value::of(buffer_);
        if (property == "ByteLength") return Value::integer(static_cast<std::int64_t>(length_ * kind_.width));
        if (property == "ByteOffset") return Value::integer(static_cast<std::int64_t>(offset_));
        if (property == "Length") return Value::integer(static_cast<std::int64_t>(length_));
        return {};
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        // The bound is the view's own length in elements, not the buffer's: a view of a part
        // cannot reach the bytes behind it.
        if (index >= length_) return 2;
        // The offset is in bytes and the index in elements: index 3 of a 2-byte type at offset 4
        // lies at 4 + 3 * 2 = 10.
        const std::uint8_t* at = buffer_->bytes.data() + offset_ + index * kind_.width;
        switch (kind_.element) {
            case Element::kFloat32: out = Value::real(load<float>(at)); break;
            case Element::kFloat64: out = Value::real(load<double>(at)); break;
            case Element::kInt8: out = Value::integer(load<std::int8_t>(at)); break;
            case Element::kInt16: out = Value::integer(load<std::int16_t>(at)); break;
            case Element::kInt32: out = Value::integer(load<std::int32_t>(at)); break;
            case Element::kUInt8: out = Value::unsigned_integer(load<std::uint8_t>(at)); break;
            case Element::kUInt16: out = Value::unsigned_integer(load<std::uint16_t>(at)); break;
            case Element::kUInt32: out = Value::unsigned_integer(load<std::uint32_t>(at)); break;
        }
        return 0;
    }
    std::optional<int> store_item(std::uint64_t index, const Value& v) override {
        if (index >= length_) return 2;
        put(index, v);
        return 0;
    }
    // Does not check the index, so the caller has to: store_item tests it first, and the
    // constructor from a collection counts up to the length it has just set.
    void put(std::size_t index, const Value& v) {
        std::uint8_t* at = buffer_->bytes.data() + offset_ + index * kind_.width;
        switch (kind_.element) {
            // Narrowed to 32 bits, so 0.1 reads back as about 0.100000001.
            case Element::kFloat32: store(at, static_cast<float>(kxs::gen::as_float(v))); break;
            // The template type comes from what as_float returns, which therefore has to be the
            // eight-byte type that item() loads.
            case Element::kFloat64: store(at, kxs::gen::as_float(v)); break;
            case Element::kInt8: store(at, static_cast<std::int8_t>(kxs::gen::as_int(v))); break;
            case Element::kInt16: store(at, static_cast<std::int16_t>(kxs::gen::as_int(v))); break;
            case Element::kInt32: store(at, static_cast<std::int32_t>(kxs::gen::as_int(v))); break;
            // Integers keep the low bits that fit: 300 in an 8-bit unsigned element is stored as
            // 44.
            case Element::kUInt8: store(at, static_cast<std::uint8_t>(kxs::gen::as_int(v))); break;
            case Element::kUInt16: store(at, static_cast<std::uint16_t>(kxs::gen::as_int(v))); break;
            case Element::kUInt32: store(at, static_cast<std::uint32_t>(kxs::gen::as_int(v))); break;
        }
    }

private:
    const TypedArrayKind& kind_;
    // Shared ownership keeps the bytes alive while a view exists, even if the caller has let go of
    // the buffer.
    std::shared_ptr<ArrayBuffer> buffer_;
    std::size_t offset_;
    std::size_t length_;
};

std::shared_ptr<ArrayBuffer> buffer_of(const Value& v) {
    auto buffer = v.kind == Value::Kind::kObject ? std::dynamic_pointer_cast<ArrayBuffer>(v.object)
                                                 : nullptr;
    // Reached by null, by values of other kinds and by objects that are no ArrayBuffer.
    if (!buffer) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    return buffer;
}

// The five constructors: (length), (data), (buffer), (buffer, byteOffset),
// (buffer, byteOffset, length).
std::shared_ptr<kxs::gen::GenericObject> new_typed_array(const std::string& type, Args args) {
    // One function makes every typed array type; the name it is given picks the element and the
    // width.
    const TypedArrayKind& kind = typed_array_kind(type);
    if (args.size() == 0)
        return std::make_shared<TypedArray>(
            kind, std::make_shared<ArrayBuffer>(std::vector<std::uint8_t>()), 0, 0);
    const Value& first = arg(args, 0);
    // The argument counts elements, the storage bytes: a length of 3 for Float64Array makes 24
    // zero bytes.
    if (args.size() == 1 && first.kind == Value::Kind::kInt) {
        auto bytes = zeroed_bytes(first.i * static_cast<std::int64_t>(kind.width));
        const auto n = static_cast<std::size_t>(first.i);
        return std::make_shared<TypedArray>(kind, std::make_shared<ArrayBuffer>(std::move(bytes)), 0, n);
    }
    if (args.size() == 1 && first.kind == Value::Kind::kRecord) {
        std::vector<std::uint8_t> bytes(first.record.begin(), first.record.end());
        const std::size_t n = bytes.size();
        return std::make_shared<TypedArray>(kind, std::make_shared<ArrayBuffer>(std::move(bytes)), 0, n);
    }
    // An object that is no buffer is taken for a collection, whose numbers are copied into new
    // storage; items_of throws if it is none. A buffer falls through to the code below and is
    // shared, not copied.
    if (args.size() == 1 && first.kind == Value::Kind::kObject &&
        !std::dynamic_pointer_cast<ArrayBuffer>(first.object)) {
        const auto& items = items_of(first);
        auto made = std::make_shared<TypedArray>(
            kind, std::make_shared<ArrayBuffer>(std::vector<std::uint8_t>(items.size() * kind.width)), 0,
            items.size());
        // Goes through put(), so the numbers are converted just as in a later store_item.
        for (std::size_t k = 0; k < items.size(); ++k) made->put(k, Value::real(items[k].number));
        return made;
    }
    auto buffer = buffer_of(first);
    const std::size_t size = buffer->bytes.size();
    std::size_t offset = 0;
    if (args.size() >= 2) {
        const std::int32_t at = int_arg(args, 1);
        // The sign is tested before the cast to an unsigned type. The offset must be a multiple of
        // the width and may equal the size, which gives an empty view: an Int32Array on 16 bytes
        // takes 4 or 16, but not 6 or 20.
        if (at < 0 || static_cast<std::size_t>(at) > size || at % static_cast<std::int32_t>(kind.width) != 0)
            out_of_range(u"byteOffset");
        offset = static_cast<std::size_t>(at);
    }
    // Without a length the view runs to the end of the buffer in whole elements: 16 bytes from
    // offset 4 hold (16 - 4) / 4 = 3 of width 4.
    std::size_t length = (size - offset) / kind.width;
    if (args.size() == 3) {
        const std::int32_t n = int_arg(args, 2);
        // The end of the view may touch the buffer's end but not pass it: at offset 4 of 16 bytes
        // with width 4, 3 elements end at 16 and pass, 4 would end at 20 and throw. item() and
        // put() rely on this, as they do not look at the buffer's size.
        if (n < 0 || offset + static_cast<std::size_t>(n) * kind.width > size) out_of_range(u"length");
        length = static_cast<std::size_t>(n);
    }
    return std::make_shared<TypedArray>(kind, std::move(buffer), offset, length);
}

bool register_library() {
    // The search parameters get a type but no factory here, since a Url creates its own.
    kxs::define_type(kSearchParamsType, "System.Object", {"Korvex.Html.IUrlSearchParams"}, false);
    kxs::gen::behaviour("Korvex.Html.Url").factory(&new_url);
    kxs::gen::behaviour(kConfiguration).method("call_000_Create", &create_configuration);
    kxs::gen::behaviour("Korvex.Html.FontsSettings").factory(&new_fonts_settings);
    kxs::gen::behaviour(kMimeType)
        .factory(&new_mime_type)
        .method("call_000_FromFileExtension", &mime_type_of_extension);
    kxs::gen::behaviour(kArrayBuffer).factory(&new_array_buffer);
    // The table drives the registration, so a new row in it is enough to register a further type;
    // a new element also needs its cases in item() and put().
    for (const TypedArrayKind& k : kTypedArrays)
        kxs::gen::behaviour(k.type)
            .factory(&new_typed_array)
            .constant("BYTES_PER_ELEMENT", Value::unsigned_integer(k.width));
    return true;
}

// The initialiser is what runs the registration, while the program's static objects are set up;
// nothing else calls it. It has to stay below the tables and functions it uses.
const bool kRegistered = register_library();

}  // namespace
