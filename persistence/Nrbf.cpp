/*
 * Writes a board record as an MS-NRBF stream and reads one back. Writing emits a fixed sequence of
 * records: header, library, class, cell array, end. Reading goes through Parser, which pulls bytes
 * from a bounds-checked Cursor, walks every record up to the end mark and files each object under
 * its id. Only then does Bind check the references and fill a DataInfo from the root's members.
 * Failures travel up as false with the first reason kept in error_, and sizes claimed by the input
 * are checked against the bytes left before memory is set aside for them.
 */
#include "persistence/Nrbf.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace wp {

namespace {

// Record types and enumerations of MS-NRBF, by their wire values.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Decides how a member or element is stored: kBtPrimitive values stand as raw bytes, while the
// other types each begin with a record byte and go through ReadItem.
enum BinaryType : std::uint8_t {
    kBtPrimitive = 0,
    kBtString = 1,
    kBtObject = 2,
    kBtSystemClass = 3,
    kBtClass = 4,
    kBtObjectArray = 5,
    kBtStringArray = 6,
    kBtPrimitiveArray = 7,
};

// Only the codes this code needs or names; PrimitiveSize handles the other ones by number. Null
// and String get -1 there, as neither can stand as a raw value.
enum Primitive : std::uint8_t {
    kPrimBoolean = 1,
    kPrimChar = 3,
    kPrimDecimal = 5,
    kPrimInt32 = 8,
    kPrimSingle = 11,
    kPrimNull = 17,
    kPrimString = 18,
};

// Ids used by Write only. The reader takes the root id from the header and follows whatever ids
// the stream carries.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;

// Size on the wire of a fixed-size primitive; 0 for the variable-size ones
// (Char, Decimal) and -1 for codes that are no primitive a value can have.
int PrimitiveSize(std::uint8_t p) {
    switch (p) {
        case 1:
        case 2:
        case 10:
            return 1;  // Boolean, Byte, SByte
        case 7:
        case 14:
            return 2;  // Int16, UInt16
        case 8:
        case 11:
        case 15:
            return 4;  // Int32, Single, UInt32
        case 6:
        case 9:
        case 12:
        case 13:
        case 16:
            return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
        case kPrimChar:
        case kPrimDecimal:
            return 0;
        default:
            return -1;
    }
}

// Names from the file go into log lines; keep them short.
std::string Shorten(const std::string& s) {
    return s.size() > 64 ? s.substr(0, 64) + "..." : s;
}

// ---- writing ----

class Writer {
  public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void I32(std::int32_t v) {
        // Shifting the unsigned form gives the low byte first on any host: 1080 is 0x438 and goes
        // out as 38 04 00 00.
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // Seven bits go out at a time, lowest first, with the top bit set while more follow. A
        // length of 300 gives 0xAC (44 plus the flag), then 0x02. The do loop makes an empty
        // string still write its one zero byte.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            U8(n ? b | 0x80 : b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;
};

// ---- reading ----

class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> b) : bytes_(b) {}
    std::size_t Left() const { return bytes_.size() - pos_; }
    // Compares with what is left instead of adding to pos_, so a huge n cannot wrap round. Left
    // cannot underflow either, as pos_ only moves after this check.
    bool Has(std::uint64_t n) const { return n <= Left(); }
    bool U8(std::uint8_t& v) {
        if (!Has(1)) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool I32(std::int32_t& v) {
        if (!Has(4)) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= std::uint32_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool Skip(std::uint64_t n) {
        if (!Has(n)) return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    // A string with a 7-bit encoded length of at most five bytes.
    bool String(std::string& s) {
        std::uint32_t n = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b;
            if (!U8(b)) return false;
            // The fifth byte lands at bit 28, so allowing no more than 0x07 keeps the length
            // within 31 bits and also refuses a sixth byte.
            if (i == 4 && b > 0x07) return false;
            n |= std::uint32_t(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) return false;
        }
        // Checked before the copy, so a false length cannot ask for more memory than the input has
        // bytes.
        if (!Has(n)) return false;
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    bool SkipString() {
        std::string s;
        return String(s);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The layout of one class, kept apart from its objects because several objects can share it. The
// three vectors run in parallel, one entry per member, once the types are known.
struct ClassInfo {
    std::string name;
    bool system = false;
    bool typed = false;
    std::vector<std::string> members;
    std::vector<std::uint8_t> types;       // binary type per member (typed classes)
    std::vector<std::uint8_t> primitives;  // primitive type per member, where the binary type needs one
};

// What stands in one member. Of the primitives only a Single keeps its value; for the others just
// the type code is remembered, enough for Bind to refuse a wrong type.
struct Value {
    enum Kind : std::uint8_t { kNone, kNull, kPrim, kRef } kind = kNone;
    std::uint8_t prim = 0;
    std::int32_t ref = 0;  // object id, for kRef (inline objects are refs too)
    float single = 0;      // the value, when prim is Single
};

// What is remembered of an object once its bytes are passed. Strings and arrays of other kinds
// stay kOther: they keep their id so that references to them hold, but their contents are dropped.
struct Object {
    enum Kind : std::uint8_t { kClass, kIntArray, kOther } kind = kOther;
    int cls = -1;                    // index into classes, for kClass
    std::vector<Value> values;       // member values, kept for the root only
    std::vector<std::int32_t> ints;  // first kMaxCells elements, for kIntArray
    std::int64_t length = 0;
};

// Reads the whole record stream into objects by id, then answers for the root.
class Parser {
  public:
    explicit Parser(std::span<const std::uint8_t> b) : in_(b) {}

    NrbfRead Run() {
        NrbfRead r;
        // The whole stream is read before Bind runs, because a member may refer to an object that
        // only comes later, as the cell array does in the files written here.
        if (!ReadHeader() || !ReadStream()) {
            r.error = error_.empty() ? "cut short" : error_;
            return r;
        }
        return Bind();
    }

  private:
    // The outcome of ReadItem: one value, a run of nulls, or the end of the stream. Each caller
    // decides which of these it accepts where it stands.
    struct Item {
        enum Kind { kValue, kNullRun, kEnd } kind = kValue;
        Value value;
        std::int64_t run = 0;
        bool defined = false;  // the record was an object of its own, not a reference to one
    };

    bool Fail(std::string why) {
        // The first reason is the one nearest the fault, so later calls on the way out do not
        // replace it. The false result lets callers fail and return in one statement.
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool Short() { return Fail("cut short"); }

    bool ReadHeader() {
        std::uint8_t rec;
        std::int32_t headerId, major, minor;
        if (!in_.U8(rec)) return Fail("empty");
        if (rec != kHeader) return Fail("no stream header");
        // The root id is kept for ReadClass and Bind; the header id is read only to move past it.
        if (!in_.I32(rootId_) || !in_.I32(headerId) || !in_.I32(major) || !in_.I32(minor)) return Short();
        if (major != 1 || minor != 0) return Fail("unsupported version");
        return true;
    }

    bool ReadStream() {
        for (;;) {
            Item item;
            // Depth starts at 0 for every top-level object and grows only through members and
            // elements nested inside it.
            if (!ReadItem(0, item)) return false;
            if (item.kind == Item::kEnd) return true;
            // Only whole objects stand at the top of the stream.
            if (item.kind != Item::kValue || !item.defined) return Fail("stray value record");
        }
    }

    // One record where a value may stand. Library records in front of it are
    // taken as they come.
    bool ReadItem(int depth, Item& item) {
        // Classes and arrays call back into ReadItem with depth + 1, so this limit bounds the
        // recursion and with it the stack a nested input can use.
        if (depth > Nrbf::kMaxDepth) return Fail("nested too deep");
        for (;;) {
            std::uint8_t rec;
            if (!in_.U8(rec)) return Short();
            switch (rec) {
                case kBinaryLibrary:
                    if (!ReadLibrary()) return false;
                    // A library record is no value, so the loop goes on to the next record instead
                    // of returning.
                    continue;
                case kMessageEnd:
                    item.kind = Item::kEnd;
                    return true;
                case kObjectNull:
                    item.value.kind = Value::kNull;
                    return true;
                case kObjectNullMultiple256: {
                    std::uint8_t n;
                    if (!in_.U8(n)) return Short();
                    item.kind = Item::kNullRun;
                    // A count of zero passes here and is refused in ReadRecordElements; a class
                    // member accepts no run at all.
                    item.run = n;
                    return true;
                }
                case kObjectNullMultiple: {
                    std::int32_t n;
                    if (!in_.I32(n)) return Short();
                    if (n < 0) return Fail("bad null count");
                    item.kind = Item::kNullRun;
                    item.run = n;
                    return true;
                }
                case kMemberReference:
                    if (!in_.I32(item.value.ref)) return Short();
                    item.value.kind = Value::kRef;
                    // The target may not have been read yet, so the id is only noted here and Bind
                    // checks them all at the end.
                    refs_.push_back(item.value.ref);
                    return true;
                case kMemberPrimitiveTyped: {
                    std::uint8_t p;
                    if (!in_.U8(p)) return Short();
                    if (!ReadPrimitive(p, &item.value)) return false;
                    return true;
                }
                case kBinaryObjectString: {
                    std::int32_t id;
                    if (!in_.I32(id)) return Short();
                    if (!in_.SkipString()) return Short();
                    // The text is dropped and an empty object takes its place, so that references
                    // to this id still resolve.
                    return Define(id, Object{}, item);
                }
                case kClassWithId:
                case kSystemClassWithMembers:
                case kClassWithMembers:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    return ReadClass(rec, depth, item);
                case kArraySinglePrimitive:
                    return ReadPrimitiveArray(item);
                case kArraySingleObject:
                case kArraySingleString:
                    return ReadObjectArray(depth, item);
                case kBinaryArray:
                    return ReadBinaryArray(depth, item);
                default:
                    return Fail("unknown record " + std::to_string(rec));
            }
        }
    }

    bool ReadLibrary() {
        std::int32_t id;
        if (!in_.I32(id)) return Short();
        if (!in_.SkipString()) return Short();
        // insert reports false when the id is already there, which makes a repeated library id an
        // error instead of a silent replacement.
        if (!libraries_.insert(id).second) return Fail("library id used twice");
        return true;
    }

    bool Define(std::int32_t id, Object obj, Item& item) {
        // Callers define an object after its contents are read, so nested objects enter the map
        // before the one that holds them. An id may be taken once; a second use fails the whole
        // read.
        if (!objects_.emplace(id, std::move(obj)).second) return Fail("object id used twice");
        item.kind = Item::kValue;
        item.defined = true;
        // An object written in place comes back as a reference to its own id, so Bind treats
        // inline and referenced arrays alike.
        item.value.kind = Value::kRef;
        item.value.ref = id;
        return true;
    }

    // Moves past one raw value, filling v when the caller wants it. With a null v the bytes are
    // consumed and checked just the same.
    bool ReadPrimitive(std::uint8_t p, Value* v) {
        int size = PrimitiveSize(p);
        if (size < 0) return Fail("bad primitive type");
        if (p == kPrimDecimal) {
            if (!in_.SkipString()) return Short();
        } else if (p == kPrimChar) {
            std::uint8_t lead;
            if (!in_.U8(lead)) return Short();
            // A Char is stored as UTF-8, so its first byte tells how many follow: 0x41 none, 0xC3
            // one, 0xE2 two, 0xF0 three.
            int more = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
            if (!in_.Skip(more)) return Short();
        } else if (p == kPrimSingle && v) {
            std::int32_t bits;
            if (!in_.I32(bits)) return Short();
            v->single = std::bit_cast<float>(bits);
        } else if (!in_.Skip(size)) {
            return Short();
        }
        if (v) {
            v->kind = Value::kPrim;
            v->prim = p;
        }
        return true;
    }

    // Reads the per-member type information of a typed class record.
    bool ReadMemberTypes(ClassInfo& c) {
        const std::size_t n = c.members.size();
        // Each member has one type byte, so this single check covers the resize and the whole loop
        // of U8 calls below, whose results can go untested.
        if (!in_.Has(n)) return Short();
        c.types.resize(n);
        c.primitives.assign(n, 0);
        for (auto& t : c.types) {
            in_.U8(t);
            if (t > kBtPrimitiveArray) return Fail("bad member type");
        }
        // Needs a second pass: the stream lists the type bytes of all members first, and only then
        // the extra details of those that have some.
        for (std::size_t i = 0; i < n; ++i) {
            switch (c.types[i]) {
                case kBtPrimitive:
                case kBtPrimitiveArray:
                    // The primitive code is needed later to know how many bytes a raw member
                    // takes.
                    if (!in_.U8(c.primitives[i])) return Short();
                    // A value of each member takes at least a byte: no amplification by empty types.
                    if (PrimitiveSize(c.primitives[i]) < 0) return Fail("bad primitive type");
                    break;
                case kBtSystemClass:
                    if (!in_.SkipString()) return Short();
                    break;
                case kBtClass: {
                    std::int32_t lib;
                    if (!in_.SkipString() || !in_.I32(lib)) return Short();
                    break;
                }
                default:
                    break;
            }
        }
        return true;
    }

    // A class record without member types (BinaryFormatter's TypesWhenNeeded)
    // leaves the reader to know them from the class itself: only DataInfo's are known.
    bool KnownMemberTypes(ClassInfo& c) {
        if (c.system || c.name != Nrbf::kClassName)
            return Fail("members of " + Shorten(c.name) + " without types");
        // Starts every member as a raw primitive; the loop then turns CatType into an array and
        // gives time its Single code. A name that is neither fails the read, since its size on the
        // wire would be unknown.
        c.types.assign(c.members.size(), kBtPrimitive);
        c.primitives.assign(c.members.size(), 0);
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            if (c.members[i] == "CatType") {
                c.types[i] = kBtPrimitiveArray;
                c.primitives[i] = kPrimInt32;
            } else if (c.members[i] == "time") {
                c.primitives[i] = kPrimSingle;
            } else {
                return Fail("member " + Shorten(c.members[i]) + " without a type");
            }
        }
        // From here on the class is handled like one that brought its types, so ReadClass needs a
        // single path for member values.
        c.typed = true;
        return true;
    }

    bool ReadClass(std::uint8_t rec, int depth, Item& item) {
        std::int32_t id;
        if (!in_.I32(id)) return Short();
        int cls;
        if (rec == kClassWithId) {
            std::int32_t metadataId;
            if (!in_.I32(metadataId)) return Short();
            // This record carries no layout of its own. It names the id of an earlier object whose
            // record did, and shares that entry.
            auto it = classById_.find(metadataId);
            if (it == classById_.end()) return Fail("unknown class metadata");
            cls = it->second;
        } else {
            ClassInfo c;
            c.system = rec == kSystemClassWithMembers || rec == kSystemClassWithMembersAndTypes;
            c.typed = rec == kSystemClassWithMembersAndTypes || rec == kClassWithMembersAndTypes;
            std::int32_t count;
            if (!in_.String(c.name) || !in_.I32(count)) return Short();
            if (count < 0) return Fail("bad member count");
            if (!in_.Has(std::uint64_t(count))) return Short();  // every name takes at least its length byte
            c.members.resize(count);
            for (auto& m : c.members)
                if (!in_.String(m)) return Short();
            if (c.typed && !ReadMemberTypes(c)) return false;
            if (!c.typed && !KnownMemberTypes(c)) return false;
            if (!c.system) {
                std::int32_t lib;
                if (!in_.I32(lib)) return Short();
                // The library record has to come before the first class that uses it; Write keeps
                // to the same order.
                if (!libraries_.count(lib)) return Fail("unknown library");
            }
            cls = static_cast<int>(classes_.size());
            classes_.push_back(std::move(c));
            // Registered before the member values are read, so an object nested in this one can
            // already reuse the layout by id.
            classById_[id] = cls;
        }
        Object obj;
        obj.kind = Object::kClass;
        obj.cls = cls;
        // Member values follow the record; those of the root are kept.
        const ClassInfo& c = classes_[cls];
        // Bind looks only at the root's members, so other objects have their values read past and
        // not stored.
        const bool keep = id == rootId_;
        if (keep) obj.values.resize(c.members.size());
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            Value* v = keep ? &obj.values[i] : nullptr;
            // Raw primitives have no record byte in front; sending them to ReadItem would take the
            // first byte of the value for a record type.
            if (c.typed && c.types[i] == kBtPrimitive) {
                if (!ReadPrimitive(c.primitives[i], v)) return false;
                continue;
            }
            Item member;
            if (!ReadItem(depth + 1, member)) return false;
            // One member takes exactly one value, so neither a run of nulls nor the end mark can
            // fill it.
            if (member.kind != Item::kValue) return Fail("bad member value");
            if (v) *v = member.value;
        }
        return Define(id, std::move(obj), item);
    }

    bool ReadPrimitiveArray(Item& item) {
        std::int32_t id, length;
        std::uint8_t p;
        if (!in_.I32(id) || !in_.I32(length) || !in_.U8(p)) return Short();
        if (length < 0) return Fail("bad array length");
        Object obj;
        if (!ReadPrimitiveElements(p, length, obj)) return false;
        return Define(id, std::move(obj), item);
    }

    bool ReadPrimitiveElements(std::uint8_t p, std::int64_t length, Object& obj) {
        int size = PrimitiveSize(p);
        if (size < 0) return Fail("bad primitive type");
        obj.length = length;
        if (size == 0) {
            // Char and Decimal values vary in size but take at least a byte each, so a length
            // above the bytes left is refused before the loop starts.
            if (!in_.Has(std::uint64_t(length))) return Short();
            for (std::int64_t i = 0; i < length; ++i)
                if (!ReadPrimitive(p, nullptr)) return false;
            return true;
        }
        // Length is at most 2^40 and size at most 8, so the product stays far inside 64 bits.
        // Passing this check also means the reads below cannot run out.
        if (!in_.Has(std::uint64_t(length) * size)) return Short();
        if (p == kPrimInt32) {
            obj.kind = Object::kIntArray;
            // At most kMaxCells elements are kept, however long the array is; obj.length still
            // holds the full count.
            obj.ints.resize(static_cast<std::size_t>(std::min<std::int64_t>(length, Nrbf::kMaxCells)));
            for (auto& v : obj.ints) in_.I32(v);
            // Steps over the elements not kept, four bytes each, so that the cursor stands at the
            // next record.
            return in_.Skip((std::uint64_t(length) - obj.ints.size()) * 4) || Short();
        }
        return in_.Skip(std::uint64_t(length) * size) || Short();
    }

    // Elements that are records, with runs of nulls standing for several.
    bool ReadRecordElements(int depth, std::int64_t length) {
        for (std::int64_t i = 0; i < length;) {
            Item e;
            if (!ReadItem(depth + 1, e)) return false;
            if (e.kind == Item::kEnd) return Short();
            if (e.kind == Item::kNullRun) {
                // A run has to fit in what remains: at element 3 of 10, a run of 7 ends the array
                // and 8 is refused. A run of zero is refused too, as it would not advance.
                if (e.run < 1 || e.run > length - i) return Fail("null run past the array");
                i += e.run;
            } else {
                ++i;
            }
        }
        return true;
    }

    bool ReadObjectArray(int depth, Item& item) {
        std::int32_t id, length;
        if (!in_.I32(id) || !in_.I32(length)) return Short();
        if (length < 0) return Fail("bad array length");
        // The elements are read only to move past them and to register the objects they define;
        // the array itself keeps just its length.
        if (!ReadRecordElements(depth, length)) return false;
        Object obj;
        obj.length = length;
        return Define(id, std::move(obj), item);
    }

    bool ReadBinaryArray(int depth, Item& item) {
        std::int32_t id, rank;
        std::uint8_t shape, type, prim = 0;
        if (!in_.I32(id) || !in_.U8(shape) || !in_.I32(rank)) return Short();
        if (shape > 5 || rank < 1 || rank > 32) return Fail("bad array shape");
        // Far more elements than any file has bytes; the product stops there
        // rather than overflow.
        constexpr std::int64_t kMaxElements = std::int64_t(1) << 40;
        std::int64_t total = 1;
        for (int i = 0; i < rank; ++i) {
            std::int32_t n;
            if (!in_.I32(n)) return Short();
            if (n < 0) return Fail("bad array length");
            // Dividing first avoids overflow. For 65536 by 65536 by 65536 the total grows to 2^32,
            // then 2^32 exceeds 2^40 / 65536 = 2^24 and it is set to 2^40. A zero dimension makes
            // the total 0 whatever the others are.
            total = n != 0 && total > kMaxElements / n ? kMaxElements : total * n;
        }
        bool zeroBased = true;
        // Shapes 3 and up store a lower bound for every dimension. These must be read even when
        // unused, or the element type would be taken from the wrong byte.
        if (shape >= 3) {
            for (int i = 0; i < rank; ++i) {
                std::int32_t lb;
                if (!in_.I32(lb)) return Short();
                zeroBased = zeroBased && lb == 0;
            }
        }
        if (!in_.U8(type)) return Short();
        if (type > kBtPrimitiveArray) return Fail("bad element type");
        if (type == kBtPrimitive || type == kBtPrimitiveArray) {
            if (!in_.U8(prim)) return Short();
        } else if (type == kBtSystemClass) {
            if (!in_.SkipString()) return Short();
        } else if (type == kBtClass) {
            std::int32_t lib;
            if (!in_.SkipString() || !in_.I32(lib)) return Short();
        }
        Object obj;
        obj.length = total;
        if (type == kBtPrimitive) {
            if (!ReadPrimitiveElements(prim, total, obj)) return false;
            // Only a plain one-dimensional int array can be the cells.
            if (!(rank == 1 && zeroBased && (shape == 0 || shape == 3))) {
                // Drops the ints that ReadPrimitiveElements may have stored, so Bind refuses this
                // array as CatType.
                obj.kind = Object::kOther;
                obj.ints.clear();
            }
        } else if (!ReadRecordElements(depth, total)) {
            return false;
        }
        return Define(id, std::move(obj), item);
    }

    NrbfRead Bind() {
        NrbfRead r;
        // After this loop every reference has an object behind it, which is what lets the at()
        // call below find its target.
        for (std::int32_t ref : refs_)
            if (!objects_.count(ref)) {
                r.error = "reference to a missing object";
                return r;
            }
        auto root = objects_.find(rootId_);
        // The kind test comes first because only class objects have a valid cls and a filled
        // values vector.
        if (root == objects_.end() || root->second.kind != Object::kClass) {
            r.error = "no root object";
            return r;
        }
        const Object& obj = root->second;
        const ClassInfo& c = classes_[obj.cls];
        if (c.system || c.name != Nrbf::kClassName) {
            r.error = "holds " + Shorten(c.name) + ", not a DataInfo";
            return r;
        }
        // Members bind by name; unknown ones are ignored, missing ones keep their defaults.
        DataInfo info;
        const Object* cells = nullptr;
        bool haveCells = false, haveTime = false;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            // Values were sized from the same class's member list, so both share the index i.
            const Value& v = obj.values[i];
            // The first CatType counts. A repeated one fails this test, matches no other branch
            // and is ignored; time works the same way.
            if (c.members[i] == "CatType" && !haveCells) {
                haveCells = true;
                if (v.kind == Value::kRef) {
                    const Object& a = objects_.at(v.ref);
                    if (a.kind != Object::kIntArray) {
                        r.error = "CatType is not an array of Int32";
                        return r;
                    }
                    // Nothing is added to objects_ during Bind, so the pointer stays valid until
                    // the cells are copied out.
                    cells = &a;
                } else if (v.kind != Value::kNull) {
                    r.error = "CatType is not an array of Int32";
                    return r;
                }
            } else if (c.members[i] == "time" && !haveTime) {
                haveTime = true;
                // Checking the type code matters because single stays 0 for other primitives, and
                // a Double would otherwise pass as a time of 0.
                if (v.kind != Value::kPrim || v.prim != kPrimSingle) {
                    r.error = "time is not a Single";
                    return r;
                }
                info.time = v.single;
            }
        }
        // Reached with no cells when CatType is absent or null. An Int32 array of length zero does
        // count as cells.
        if (!cells) {
            // A record without cells cannot restore a board; treat it as no board.
            r.error = "no cells";
            return r;
        }
        info.CatType = cells->ints;
        // The length the stream declared, which is larger than the number of cells handed back
        // when the array went past kMaxCells.
        r.storedCells = cells->length;
        r.info = std::move(info);
        return r;
    }

    Cursor in_;
    std::string error_;
    std::int32_t rootId_ = 0;
    std::unordered_set<std::int32_t> libraries_;
    // A deque, as a class's member loop holds on to its entry while member
    // values define further classes.
    std::deque<ClassInfo> classes_;
    // From the id of the object that introduced a class to its index in classes_; an index stays
    // right as the deque grows.
    std::unordered_map<std::int32_t, int> classById_;
    std::unordered_map<std::int32_t, Object> objects_;
    // Every id named by a reference record, repeats included, waiting for Bind.
    std::vector<std::int32_t> refs_;
};

}  // namespace

std::vector<std::uint8_t> Nrbf::Write(const DataInfo& info) {
    std::vector<std::uint8_t> out;
    Write(info.CatType, info.time, out);
    return out;
}

void Nrbf::Write(std::span<const std::int32_t> cells, float time, std::vector<std::uint8_t>& out) {
    // The writer owns the storage while it writes: bytes stored through a
    // reference to the caller's vector could alias its pointers, and every
    // push would reload them.
    Writer w;
    // Takes over the caller's buffer, so a vector passed in again for the next save keeps its
    // capacity. The caller's vector is empty until the swap at the end.
    w.out.swap(out);
    w.out.clear();
    // Room for the fixed records and four bytes per cell, 400 for a board of 100, so the loop of
    // pushes need not keep reallocating.
    w.out.reserve(64 + kLibraryName.size() + 4 * cells.size());
    // Header: root object id, header id, format version 1.0.
    w.U8(kHeader);
    w.I32(kRootId);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    // Has to come before the class record, which names this library by id.
    w.U8(kBinaryLibrary);
    w.I32(kLibraryId);
    w.String(kLibraryName);
    // The class, its two members and their types, then the member values.
    w.U8(kClassWithMembersAndTypes);
    w.I32(kRootId);
    w.String(kClassName);
    // The member count governs what follows: two names, two type bytes, two primitive codes and
    // two values, each pair in the order CatType, time. Adding a member means extending all four
    // groups.
    w.I32(2);
    w.String("CatType");
    w.String("time");
    w.U8(kBtPrimitiveArray);
    w.U8(kBtPrimitive);
    w.U8(kPrimInt32);
    w.U8(kPrimSingle);
    w.I32(kLibraryId);
    // CatType is only a reference here, with the array following as its own record. The time after
    // it is four raw bytes, as its type was declared primitive.
    w.U8(kMemberReference);
    w.I32(kArrayId);
    w.F32(time);
    // The cells.
    w.U8(kArraySinglePrimitive);
    // The same id as in the reference above; with another one Bind would report a missing object.
    w.I32(kArrayId);
    w.I32(static_cast<std::int32_t>(cells.size()));
    w.U8(kPrimInt32);
    for (std::int32_t code : cells) w.I32(code);
    // ReadStream succeeds only on reaching this mark, so a file that lost its tail is reported as
    // cut short even when all the cells are there.
    w.U8(kMessageEnd);
    out.swap(w.out);
}

NrbfRead Nrbf::Read(std::span<const std::uint8_t> bytes) {
    // The parser views the caller's bytes only during this call; the result holds its own copies
    // of the cells and the error text.
    return Parser(bytes).Run();
}

}  // namespace wp
