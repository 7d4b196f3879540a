// The stand-in's .NET collections and streams, and its views of Python
// lists, sequences, iterables and file objects.
//
// .NET-side data lives in objects of this model: lists, array lists,
// arrays, collections and collection bases (ListObject), their enumerators
// (EnumeratorObject) and memory streams (StreamObject). A Python object
// passed for a collection or stream parameter (VariantArg kind 2 or 3) is
// read and changed only through the module's callback tables, by position,
// as the interop assembly does (PyListView, PySequenceView, PyIterableView,
// PyStreamView). A Python object that .NET keeps after a call returns is
// held through its own reference, taken with the object callbacks and
// released with py_release.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kxs_runtime.h"

#pragma GCC visibility push(default)

namespace kxs::col {

// A static callback table, by its place in the table of tables.
void** table(korvex::StaticTable index);

// The entry at a place, typed as its table gives it: every call into the
// module's tables goes through this.
template <auto Place>
korvex::entry_t<Place> entry() {
    return reinterpret_cast<korvex::entry_t<Place>>(table(korvex::table_of<decltype(Place)>)[Place]);
}

// A value held by a .NET collection.
class Item {
public:
    enum class Kind { kNull, kBool, kInt, kFloat, kString, kObject, kPython };

    Item() = default;
    static Item boolean(bool value);
    static Item integer(std::int64_t value);
    static Item real(double value);
    static Item string(std::u16string value);
    static Item object(std::shared_ptr<Object> value);
    // Keeps the Python object through a reference of its own.
    static Item python(PyObj borrowed);

    Item(const Item& other);
    Item& operator=(const Item& other);
    Item(Item&& other) noexcept;
    Item& operator=(Item&& other) noexcept;
    ~Item();

    Kind kind() const { return kind_; }
    bool b() const { return b_; }
    std::int64_t i() const { return i_; }
    double f() const { return f_; }
    const std::u16string& s() const { return s_; }
    const std::shared_ptr<Object>& obj() const { return object_; }
    PyObj py() const { return py_; }
    std::string describe() const;

private:
    void release();
    Kind kind_ = Kind::kNull;
    bool b_ = false;
    std::int64_t i_ = 0;
    double f_ = 0;
    std::u16string s_;
    std::shared_ptr<Object> object_;
    PyObj py_ = nullptr;
};

// Python references the stand-in holds in items.
std::int64_t python_refs_held();

// A value of the variant form, read through the read table (str, bool,
// int, float become .NET values; other Python values are kept as objects).
Item item_from_variant(const korvex::VariantArg* value);
// A new Python object for an item (null with a Python exception pending):
// built through the write table, the string builder, the object-list
// callbacks (lists, array lists, arrays) or the type-object callback.
PyObj item_to_python(const Item& item);
bool items_equal(const Item& a, const Item& b);
// -1, 0, 1; System.InvalidOperationException for items that do not compare.
int compare_items(const Item& a, const Item& b);

enum class ListKind { kList, kArrayList, kArray, kCollection, kCollectionBase, kReadOnlyCollectionBase };

class ListObject : public Object {
public:
    ListObject(ListKind kind, std::vector<Item> items);
    std::string type_name() const override;
    void changed() { ++version; }

    ListKind kind;
    std::vector<Item> items;
    std::uint64_t version = 0;
    bool detect_modification = true;  // enumerators fail once the list changed
    int enumeration_skew = 0;          // enumerators yield size + skew items
};

class EnumeratorObject : public Object {
public:
    explicit EnumeratorObject(std::shared_ptr<ListObject> list);
    std::string type_name() const override { return "Kxs.Test.Enumerator"; }
    // True with the next item; false at the end.
    bool move_next(Item& out);

private:
    std::shared_ptr<ListObject> list_;
    std::size_t position_ = 0;
    std::uint64_t version_;
};

class StreamObject : public Object {
public:
    enum Flags : int { kNotSeekable = 1, kNotReadable = 2, kNotWritable = 4 };
    StreamObject(std::vector<std::uint8_t> data, int flags, std::int32_t max_read);
    std::string type_name() const override { return "System.IO.MemoryStream"; }
    void dispose() override { closed = true; }

    bool can_read() const { return !closed && (flags & kNotReadable) == 0; }
    bool can_seek() const { return !closed && (flags & kNotSeekable) == 0; }
    bool can_write() const { return !closed && (flags & kNotWritable) == 0; }
    std::int64_t length() const;
    std::int64_t position() const;
    std::int32_t read(std::uint8_t* buffer, std::int32_t count);
    std::int64_t seek(std::int64_t offset, std::int32_t origin);
    std::int64_t set_length(bool at_position, std::int64_t length);
    void write(const std::uint8_t* buffer, std::int32_t count);

    std::vector<std::uint8_t> data;
    std::int64_t pos = 0;
    bool closed = false;
    int flags;
    std::int32_t max_read;  // the most one Read stores; 0: no limit

private:
    void require_open() const;
    void require_seekable() const;
};

ListObject& list_of(void* handle);
std::shared_ptr<ListObject> shared_list(void* handle);
StreamObject& stream_of(void* handle);
// The list behind a handle-form VariantArg, or null.
std::shared_ptr<ListObject> list_of_variant(const korvex::VariantArg* arg);

// .NET's view of a Python list (kind 2) or other sequence (kind 3).
class PySequenceView {
public:
    PySequenceView(PyObj object, bool is_list) : object_(object), list_(is_list) {}
    std::int32_t count() const;
    Item get(std::int32_t index) const;
    // Each value is a Python object; the view hands over a new reference.
    void set(std::int32_t index, PyObj value) const;
    std::int32_t add(PyObj value) const;
    void insert(std::int32_t index, PyObj value) const;
    void remove(PyObj value) const;
    bool contains(PyObj value) const;
    std::int32_t index_of(PyObj value) const;
    void remove_at(std::int32_t index) const;
    void clear() const;
    std::vector<Item> items() const;

private:
    void require_list(const char* operation) const;
    PyObj object_;
    bool list_;
};

// The items of any Python iterable, through an enumerator of its own.
std::vector<Item> iterate_python(PyObj iterable);

// .NET's Stream over a Python file object.
class PyStreamView {
public:
    explicit PyStreamView(PyObj stream) : stream_(stream) {}
    std::int32_t read(std::uint8_t* buffer, std::int32_t count) const;
    std::int32_t read_byte() const;
    std::int32_t write(const std::uint8_t* buffer, std::int32_t count) const;
    std::int32_t write_byte(std::int32_t value) const;
    std::int64_t seek(std::int64_t offset, std::int32_t whence) const;
    std::int64_t tell() const;
    std::int64_t length() const;
    void truncate(std::int64_t length) const;
    void flush() const;
    void close() const;
    std::int32_t readable() const;
    std::int32_t writable() const;
    std::int32_t seekable() const;

private:
    PyObj stream_;
};

// A new Python list of the items, made through the fast-list callbacks
// (null with a Python exception pending).
PyObj python_list_of(const std::vector<Item>& items);

// Results built through the write table.
PyObj py_int(std::int64_t value);
PyObj py_bool(bool value);

}  // namespace kxs::col

#pragma GCC visibility pop
