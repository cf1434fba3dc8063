/*
 * Turns records, device settings and problems into compact bytes and reads them back. Encoder
 * appends zigzag varints and length-prefixed texts to a caller's string; Decoder reads the same
 * forms from a view. On any short, overlong or out-of-range value the Decoder marks itself failed
 * and jumps to the end, so every later read yields zero and AtEnd stays false. Both directions
 * walk the one Fields list of each kind, so the order of calls there is the byte layout. A record
 * is its device time, then its payload's variant index, then that alternative's fields, and
 * decoding succeeds only when every byte is consumed.
 */
#include "core/store/record_codec.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <type_traits>

namespace vessilo::store {

using namespace open_data;

namespace {

// The largest value of each enum the model holds; decoding refuses anything above.
constexpr int64_t EnumMax(Smbg::Range) { return 2; }
constexpr int64_t EnumMax(Bolus::Kind) { return 2; }
constexpr int64_t EnumMax(Basal::Delivery) { return 2; }
constexpr int64_t EnumMax(DeviceEvent::Kind) { return 6; }

// Encoder and Decoder walk the same field lists (Fields below), one writing, one reading.
class Encoder {
  public:
    explicit Encoder(std::string& out) : out_(out) {}

    void Int(int64_t value) {
        // Zigzag keeps small magnitudes small: 0, -1, 1, -2 become 0, 1, 2, 3, since value >> 63
        // is all ones for a negative and zero otherwise.
        uint64_t zigzag = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
        // Seven bits per byte, lowest group first, with the high bit set on every byte but the
        // last: 300 zigzags to 600 and is written as 0xD8 0x04.
        while (zigzag >= 0x80) {
            out_.push_back(static_cast<char>((zigzag & 0x7F) | 0x80));
            zigzag >>= 7;
        }
        out_.push_back(static_cast<char>(zigzag));
    }
    void Text(std::string_view text) {
        // The length goes first so the decoder can check it against the bytes left before taking
        // the text.
        Int(static_cast<int64_t>(text.size()));
        out_.append(text);
    }

    void operator()(const int& v) { Int(v); }
    void operator()(const int64_t& v) { Int(v); }
    void operator()(const bool& v) { Int(v ? 1 : 0); }
    template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
    void operator()(const E& v) { Int(static_cast<int64_t>(v)); }
    void operator()(const std::string& v) { Text(v); }
    void operator()(const StaticText& v) { Text(v.view()); }
    void operator()(const SharedText& v) { Text(v.view()); }
    // Units then scale; the decoder accepts a scale only from 0 to 18.
    void operator()(const Decimal& v) { Int(v.units); Int(v.scale); }
    void operator()(const DeviceTime& v) {
        Int(v.year); Int(v.month); Int(v.day); Int(v.hour); Int(v.minute); Int(v.second);
    }
    // Only the log's text and the record number; the log reads back as an interned StaticText.
    void operator()(const Origin& v) { Text(v.log.view()); Int(v.record); }
    void operator()(const ScheduleEntry& v) { Int(v.startMs); (*this)(v.value); }
    void operator()(const TargetEntry& v) { Int(v.startMs); (*this)(v.target); (*this)(v.high); }
    template <typename A, typename B>
    void operator()(const std::pair<A, B>& v) { (*this)(v.first); (*this)(v.second); }
    template <typename T>
    void operator()(const std::optional<T>& v) {
        // A presence mark of 1 followed by the value, or a lone 0.
        Int(v ? 1 : 0);
        if (v) (*this)(*v);
    }
    template <typename T>
    void operator()(const std::vector<T>& v) {
        Int(static_cast<int64_t>(v.size()));
        for (const T& item : v) (*this)(item);
    }
    template <typename K, typename V>
    void operator()(const std::map<K, V>& v) {
        // A std::map walks its keys in order, so equal maps always give equal bytes.
        Int(static_cast<int64_t>(v.size()));
        for (const auto& item : v) { (*this)(item.first); (*this)(item.second); }
    }

  private:
    std::string& out_;
};

class Decoder {
  public:
    explicit Decoder(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    // True only when nothing failed and every byte was read, so trailing bytes make a decode fail.
    bool AtEnd() const { return ok_ && at_ == in_.size(); }

    int64_t Int() {
        uint64_t value = 0;
        // At most ten bytes, the last one reaching bit 63; a tenth byte that still has its high
        // bit set fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) return Fail();
            const auto byte = static_cast<uint8_t>(in_[at_++]);
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            // Undoes the zigzag: ~(value & 1) + 1 is all ones when the low bit is set, so 3
            // becomes 1 ^ ~0 = -2 and 4 becomes 2.
            if ((byte & 0x80) == 0) return static_cast<int64_t>((value >> 1) ^ (~(value & 1) + 1));
        }
        return Fail();
    }
    // A count or length that cannot exceed the bytes left (each item takes at least one).
    size_t Count() {
        // Bounding by the bytes left keeps a damaged count from making the loops below run far
        // past the input; a failed Int has already returned 0 at the end.
        const int64_t n = Int();
        if (n < 0 || static_cast<uint64_t>(n) > in_.size() - at_) return static_cast<size_t>(Fail());
        return static_cast<size_t>(n);
    }
    std::string_view Text() {
        const size_t n = Count();
        // After a failure at_ sits at the end, so an empty view is returned rather than reading
        // on.
        if (!ok_) return {};
        const std::string_view text = in_.substr(at_, n);
        at_ += n;
        return text;
    }
    int64_t Ranged(int64_t low, int64_t high) {
        const int64_t v = Int();
        // Out of range fails and yields 0, which lies inside the range every caller passes.
        return v < low || v > high ? Fail() : v;
    }

    // An int field must fit 32 bits, so a stored 2^31 fails rather than wrapping.
    void operator()(int& v) { v = static_cast<int>(Ranged(INT32_MIN, INT32_MAX)); }
    void operator()(int64_t& v) { v = Int(); }
    void operator()(bool& v) { v = Ranged(0, 1) == 1; }
    // Needs an EnumMax overload for E; values from 0 up to it are accepted.
    template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
    void operator()(E& v) { v = static_cast<E>(Ranged(0, EnumMax(E{}))); }
    void operator()(std::string& v) { v = std::string(Text()); }
    // Interned so the StaticText outlives the input bytes, which may not last.
    void operator()(StaticText& v) { v = InternedText(Text()); }
    void operator()(SharedText& v) { v = SharedText(Text()); }
    void operator()(Decimal& v) { v.units = Int(); v.scale = static_cast<int>(Ranged(0, 18)); }
    void operator()(DeviceTime& v) {
        // Each part goes through the int overload, so each must fit 32 bits.
        for (int* field : {&v.year, &v.month, &v.day, &v.hour, &v.minute, &v.second}) (*this)(*field);
    }
    void operator()(Origin& v) { (*this)(v.log); (*this)(v.record); }
    void operator()(ScheduleEntry& v) { v.startMs = Int(); (*this)(v.value); }
    void operator()(TargetEntry& v) { v.startMs = Int(); (*this)(v.target); (*this)(v.high); }
    template <typename A, typename B>
    void operator()(std::pair<A, B>& v) { (*this)(v.first); (*this)(v.second); }
    template <typename T>
    void operator()(std::optional<T>& v) {
        // Reset first, so an absent mark or a failure leaves the optional empty.
        v.reset();
        if (Ranged(0, 1) == 1 && ok_) (*this)(v.emplace());
    }
    template <typename T>
    void operator()(std::vector<T>& v) {
        const size_t n = Count();
        v.clear();
        // Stops at the first failure; the items read so far stay, but the whole decode fails
        // through AtEnd.
        for (size_t i = 0; i < n && ok_; ++i) (*this)(v.emplace_back());
    }
    template <typename K, typename V>
    void operator()(std::map<K, V>& v) {
        const size_t n = Count();
        v.clear();
        for (size_t i = 0; i < n && ok_; ++i) {
            // A key read twice decodes into the same entry, so the later value wins.
            K key{};
            (*this)(key);
            (*this)(v[key]);
        }
    }

  private:
    // Moving to the end makes every later read fail at once; returning 0 lets callers pass the
    // result on as a value.
    int64_t Fail() {
        ok_ = false;
        at_ = in_.size();
        return 0;
    }
    std::string_view in_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Every member of each kind, once, for both directions (a member missing here would not
// be kept: the round-trip test compares every field).
template <typename F> void Fields(F& f, Smbg& s) {
    // The order of calls is the stored byte order: reordering or inserting a member changes what
    // existing stored bytes decode to.
    f(s.value); f(s.manual); f(s.range); f(s.threshold); f(s.controlSolution);
    f(s.excludedFromStatistics); f(s.deleted); f(s.temperatureWarning); f(s.tags);
}
template <typename F> void Fields(F& f, Bolus& s) {
    f(s.kind); f(s.normal); f(s.extended); f(s.total); f(s.durationMs);
}
template <typename F> void Fields(F& f, Wizard& s) {
    f(s.recommendedCarb); f(s.recommendedCorrection); f(s.recommendedNet); f(s.insulinOnBoard);
    f(s.mealInsulinOnBoard); f(s.bolus); f(s.carbInput); f(s.bgInput); f(s.insulinCarbRatio);
    f(s.insulinSensitivity); f(s.bgTarget); f(s.bgCorrectAbove); f(s.calculationRecord);
    f(s.reverseCorrection);
}
template <typename F> void Fields(F& f, Basal& s) {
    f(s.delivery); f(s.rate); f(s.percent); f(s.expectedDurationMs); f(s.durationMs);
    f(s.scheduleName);
}
template <typename F> void Fields(F& f, Food& s) { f(s.carbohydrateGrams); f(s.preset); }
template <typename F> void Fields(F& f, DeviceEvent& s) {
    f(s.kind); f(s.alarmNumber); f(s.timeRemaining); f(s.volumeRemaining); f(s.from); f(s.to);
    f(s.alarmType); f(s.alarmName); f(s.alarmText); f(s.category); f(s.status); f(s.reason);
    f(s.recordType);
}
template <typename F> void Fields(F& f, DailyTotal& s) {
    f(s.date); f(s.basal); f(s.bolus); f(s.total); f(s.basalConfirmed); f(s.bolusConfirmed);
    f(s.inProgress); f(s.error);
}
template <typename F> void Fields(F& f, PumpSettings& s) {
    f(s.deviceTime); f(s.activeSchedule); f(s.basalSchedules); f(s.carbRatio);
    f(s.insulinSensitivity); f(s.bgTarget); f(s.deviceSettings);
}
template <typename F> void Fields(F& f, Problem& s) { f(s.log); f(s.record); f(s.reason); f(s.near); }

// The encoder only reads; the field lists take one non-const type for both directions.
template <typename T> std::string Encode(const T& value) {
    std::string out;
    Encoder encoder(out);
    Fields(encoder, const_cast<T&>(value));
    return out;
}

template <typename T> std::optional<T> Decode(std::string_view bytes) {
    Decoder decoder(bytes);
    T value;
    Fields(decoder, value);
    // Any failure or leftover byte gives nullopt.
    if (!decoder.AtEnd()) return std::nullopt;
    return value;
}

template <size_t I = 0>
bool DecodeAlternative(size_t index, Decoder& decoder, Payload& payload) {
    if constexpr (I < std::variant_size_v<Payload>) {
        if (index != I) return DecodeAlternative<I + 1>(index, decoder, payload);
        Fields(decoder, payload.emplace<I>());
        // The payload comes last, so every byte must be consumed here.
        return decoder.AtEnd();
    } else {
        return false;
    }
}

}  // namespace

std::string EncodeRecord(const Datum& datum) {
    std::string out;
    EncodeRecord(datum, out);
    return out;
}

void EncodeRecord(const Datum& datum, std::string& out) {
    // Cleared first, so a reused buffer holds only this record.
    out.clear();
    Encoder encoder(out);
    encoder(datum.deviceTime);
    // The variant index follows the device time; DecodeRecord checks it against the variant's
    // size.
    encoder.Int(static_cast<int64_t>(datum.payload.index()));
    std::visit([&](const auto& value) {
        Fields(encoder, const_cast<std::decay_t<decltype(value)>&>(value));
    }, datum.payload);
}

bool DecodeRecord(std::string_view bytes, Datum& datum) {
    Decoder decoder(bytes);
    decoder(datum.deviceTime);
    const int64_t index = decoder.Ranged(0, std::variant_size_v<Payload> - 1);
    // On false, datum may already hold the decoded device time or part of a payload.
    return decoder.ok() && DecodeAlternative(static_cast<size_t>(index), decoder, datum.payload);
}

std::string EncodeSettings(const PumpSettings& settings) { return Encode(settings); }
std::optional<PumpSettings> DecodeSettings(std::string_view bytes) {
    return Decode<PumpSettings>(bytes);
}
std::string EncodeProblem(const Problem& problem) { return Encode(problem); }
std::optional<Problem> DecodeProblem(std::string_view bytes) { return Decode<Problem>(bytes); }

StaticText InternedText(std::string_view text) {
    // Never freed: a StaticText must outlive every record that holds it.
    static std::mutex* guard = new std::mutex;
    // std::less<> lets find take the string_view without building a std::string.
    static std::set<std::string, std::less<>>* texts = new std::set<std::string, std::less<>>;
    std::lock_guard<std::mutex> lock(*guard);
    auto found = texts->find(text);
    // Set nodes never move and nothing is erased, so c_str stays valid for the rest of the
    // process; the mutex makes lookups and inserts from several threads take turns.
    if (found == texts->end()) found = texts->emplace(text).first;
    return StaticText::FromStatic(found->c_str());
}

}  // namespace vessilo::store
