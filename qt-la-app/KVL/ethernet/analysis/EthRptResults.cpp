#include "ethernet/analysis/EthRptResults.h"

void EthRptResults::Clear() { *this = EthRptResults(); }

void EthRptResults::AddExpertItem(const QString& group, const QString& severity, const QString& subject,
                                  const QString& summary, int32_t row, int64_t time_ps) {
  expert_items.push_back({group, severity, subject, summary, row, time_ps});
}

int EthRptResults::AddTransaction(const EthTransaction& record) {
  transactions.push_back(record);
  return transactions.size() - 1;
}
