#include "trigger/record/ClauseSettingData.h"

#include "trigger/record/LeBytes.h"

qint64 ClauseSettingData::ImageSize(qint64 s, qint64 b, qint64 c) {
  return ClauseLayout::kFixedSize + ClauseLayout::kStateSize * s + ClauseLayout::kBranchSize * b +
         ClauseLayout::kConditionSize * c;
}

QByteArray ClauseSettingData::Serialize() const {
  QByteArray bytes(int(ImageSize(states.size(), branches.size(), conditions.size())), '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  LeBytes::Put32(p, uint32_t(states.size()));
  LeBytes::Put32(p + 4, uint32_t(branches.size()));
  LeBytes::Put32(p + 8, uint32_t(conditions.size()));
  resources.ToBytes(p + ClauseLayout::kHeaderSize);
  p += ClauseLayout::kFixedSize;
  for (const auto& s : states) {
    s.ToBytes(p);
    p += ClauseLayout::kStateSize;
  }
  for (const auto& b : branches) {
    b.ToBytes(p);
    p += ClauseLayout::kBranchSize;
  }
  for (const auto& c : conditions) {
    c.ToBytes(p);
    p += ClauseLayout::kConditionSize;
  }
  return bytes;
}

bool ClauseSettingData::Parse(const uint8_t* data, qint64 size, ClauseSettingData* out, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!data || size < ClauseLayout::kFixedSize)
    return fail(QStringLiteral("The trigger data is shorter than its header."));
  const quint32 s = LeBytes::Get32(data);
  const quint32 b = LeBytes::Get32(data + 4);
  const quint32 c = LeBytes::Get32(data + 8);
  // Counts come from outside; the sum is taken in 64 bits so that no count
  // can wrap it into the length.
  if (ImageSize(s, b, c) != size)
    return fail(QStringLiteral("The trigger data holds %1 states, %2 branches and %3 conditions, "
                               "which do not fit its %4 bytes.")
                    .arg(s)
                    .arg(b)
                    .arg(c)
                    .arg(size));
  ClauseSettingData d;
  d.resources = ClauseResourceBlock::FromBytes(data + ClauseLayout::kHeaderSize);
  const uint8_t* p = data + ClauseLayout::kFixedSize;
  d.states.reserve(int(s));
  for (quint32 i = 0; i < s; ++i, p += ClauseLayout::kStateSize)
    d.states.append(ClauseStateRecord::FromBytes(p));
  d.branches.reserve(int(b));
  for (quint32 i = 0; i < b; ++i, p += ClauseLayout::kBranchSize)
    d.branches.append(ClauseBranchRecord::FromBytes(p));
  d.conditions.reserve(int(c));
  for (quint32 i = 0; i < c; ++i, p += ClauseLayout::kConditionSize)
    d.conditions.append(ClauseConditionRecord::FromBytes(p));
  if (out) *out = std::move(d);
  return true;
}

bool ClauseSettingData::Parse(const QByteArray& bytes, ClauseSettingData* out, QString* error) {
  return Parse(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), out, error);
}
