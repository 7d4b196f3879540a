#include "generic_entries.h"

#include "generic_collections.h"

namespace kxs::gen {

Frame::Frame(const Member& m) : m_(m) {}

Frame::~Frame() {
    if (held_ != nullptr && --held_->calls == 0 && held_->released) free_held_handle(held_);
}

const Value& Frame::finish() {
    result_ = run();
    write_out(result_);
    return result_;
}

void Frame::push(Value v) {
    if (has_flag_) {
        has_flag_ = false;
        if (!flag_) v = Value::null();
    }
    values_.push_back(std::move(v));
}

bool Frame::take_flag(std::int64_t v) {
    if (has_flag_ || m_.forms == nullptr) return false;
    const std::size_t param = index_ - (m_.has_self ? 1 : 0);
    if (m_.forms[param].read != ParamForm::Read::kNullable) return false;
    has_flag_ = true;
    flag_ = v != 0;
    return true;
}

void Frame::take(void* handle) {
    if (index_++ == 0 && m_.has_self) {
        self_ = handle;
        // The instance is held from here to the end of the call: reading
        // the arguments that follow and running the member may run Python
        // code, which may release the handle it came by.
        if (handle != nullptr) {
            held_ = static_cast<Handle*>(handle);
            ++held_->calls;
        }
    } else {
        push(from_handle(handle));
    }
}

void Frame::take(const korvex::PyStringArg* a) {
    ++index_;
    push(from_string(a));
}

void Frame::take(bool v) {
    ++index_;
    push(Value::boolean(v));
}

void Frame::take(char16_t v) {
    ++index_;
    push(Value::character(v));
}

void Frame::take_signed(std::int64_t v) {
    if (take_flag(v)) return;
    ++index_;
    push(Value::integer(v));
}

void Frame::take_unsigned(std::uint64_t v) {
    ++index_;
    push(Value::unsigned_integer(v));
}

void Frame::take_real(double v) {
    ++index_;
    push(Value::real(v));
}

void Frame::take_record(const void* record, std::size_t size) {
    ++index_;
    Value v;
    v.kind = Value::Kind::kRecord;
    v.record.assign(static_cast<const char*>(record), size);
    push(std::move(v));
}

void Frame::take(const korvex::PyBytesArg* a) {
    ++index_;
    if (a == nullptr || a->length < 0) {
        push(Value::null());
    } else {
        take_bytes_value(a);
    }
}

void Frame::take_bytes_value(const korvex::PyBytesArg* a) {
    Value v;
    v.kind = Value::Kind::kRecord;
    v.record.assign(static_cast<const char*>(a->data), static_cast<std::size_t>(a->length));
    push(std::move(v));
}

void Frame::take(const korvex::VariantArg* a) {
    const std::size_t param = index_++ - (m_.has_self ? 1 : 0);
    const ParamForm* form = m_.forms != nullptr ? &m_.forms[param] : nullptr;
    if (form != nullptr && form->read == ParamForm::Read::kGeneric) {
        push(generic::read_argument(form->tag, form->kind, a));
    } else if (form != nullptr && form->read == ParamForm::Read::kVariant) {
        push(from_variant(a));
    } else if (form != nullptr && form->read == ParamForm::Read::kByRef) {
        byref_params_.push_back(param);
        push(from_variant(a));
    } else {
        push(from_handle_arg(a));
    }
}

void* Frame::construct_handle() { return construct(m_.entry, values_); }

Value Frame::run() {
    switch (m_.op) {
        case Op::kConstruct: break;
        case Op::kCall: {
            Value v = call(m_.entry, self_, values_, m_.result);
            for (std::size_t k = 0; k < byref_outs_.size() && k < byref_params_.size(); ++k)
                hand_out(byref_outs_[k], byref_params_[k]);
            return v;
        }
        case Op::kCallStatic: return call_static(m_.entry, values_, m_.result);
        case Op::kGet: return get(m_.entry, self_, m_.property, m_.result);
        case Op::kSet: set(m_.entry, self_, m_.property, values_.at(0)); break;
        case Op::kGetStatic: return get_static(m_.entry, m_.result);
    }
    return Value::null();
}

void Frame::write_out(const Value& v) const {
    switch (out_kind_) {
        case Out::kNone: break;
        case Out::kObject: to_out(v, static_cast<korvex::PyObjectOutArg*>(out_)); break;
        case Out::kCollection: generic::to_collection_out(v, static_cast<korvex::PyCollectionArg*>(out_)); break;
        case Out::kDateTime: to_out(v, static_cast<std::int64_t*>(out_)); break;
        case Out::kRecord: to_record(v, out_, out_size_); break;
        case Out::kHasValue: *static_cast<std::int32_t*>(out_) = v.kind == Value::Kind::kNull ? 0 : 1; break;
    }
}

}  // namespace kxs::gen
