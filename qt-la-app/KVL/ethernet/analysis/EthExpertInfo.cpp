#include "ethernet/analysis/EthExpertInfo.h"

#include "ethernet/analysis/EthRptResults.h"

#include <QHash>

#include <algorithm>

uint8_t ExpertLevel(const QString& severity) {
  if (severity == QLatin1String("Error")) return 3;
  if (severity == QLatin1String("Warning")) return 2;
  return 1;
}

void SortExpertItems(EthRptResults& results) {
  std::stable_sort(results.expert_items.begin(), results.expert_items.end(),
                   [](const EthExpertItem& a, const EthExpertItem& b) {
                     return uint64_t(a.time_ps) < uint64_t(b.time_ps);
                   });
}

void MarkExpertRows(EthRptResults& results) {
  if (results.expert_items.isEmpty()) return;
  QHash<int32_t, int> position;
  for (int i = 0; i < results.packet_rows.size(); ++i) position.insert(results.packet_rows[i].row, i);
  for (const EthExpertItem& item : results.expert_items) {
    const auto it = position.constFind(item.row);
    if (it == position.constEnd()) continue;
    EthPacketRow& row = results.packet_rows[it.value()];
    const uint8_t level = ExpertLevel(item.severity);
    if (level > row.expert_level) row.expert_level = level;
    if (level >= 2) row.highlight = kExpertHighlight;
  }
}
