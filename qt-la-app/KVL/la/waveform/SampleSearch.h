#pragma once

#include <QtGlobal>

class WfmDataStore;

// Searches of the store's time-stamp list by time. The store holds runs:
// record i is in force from its time stamp up to the next one.
namespace SampleSearch {

// Binary search between lo and hi: an exact match, else the first index whose
// time is above t, else lo. hi is limited to the last record, so a time at or
// past the end of the store never reads beyond it. -1 for an empty store.
qint64 FindSampleIndexUnlocked(const WfmDataStore* store, qint64 lo, qint64 hi, quint64 t);
// The same between the lists' begin- and end-access (no effect for these lists).
qint64 FindSampleIndex(const WfmDataStore* store, qint64 lo, qint64 hi, quint64 t);
// The record in force at t: the last one whose time stamp is at or before t
// (0 when t is before the first).
qint64 SampleInForceAt(const WfmDataStore* store, quint64 t);

}  // namespace SampleSearch
