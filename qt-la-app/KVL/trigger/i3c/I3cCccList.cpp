#include "trigger/i3c/I3cCccList.h"

namespace {

const char* NameOf(int c) {
  static const struct {
    int code;
    const char* name;
  } kNamed[] = {
      {0x00, "ENEC (Broadcast)"},     {0x01, "DISEC (Broadcast)"},   {0x02, "ENTAS0(Broadcast)"},
      {0x03, "ENTAS1(Broadcast)"},    {0x04, "ENTAS2(Broadcast)"},   {0x05, "ENTAS3(Broadcast)"},
      {0x06, "RSTDAA(Broadcast)"},    {0x07, "ENTDAA(Broadcast)"},   {0x08, "DEFSLVS(Broadcast)"},
      {0x09, "SETMWL(Broadcast)"},    {0x0A, "SETMRL(Broadcast)"},   {0x0B, "ENTTM(Broadcast)"},
      {0x0C, "SETBUSCON(Broadcast)"}, {0x12, "ENDXFER(Broadcast)"},  {0x20, "ENTHDR0(Broadcast)"},
      {0x21, "ENTHDR1(Broadcast)"},   {0x22, "ENTHDR2(Broadcast)"},  {0x23, "ENTHDR3(Broadcast)"},
      {0x24, "ENTHDR4(Broadcast)"},   {0x25, "ENTHDR5(Broadcast)"},  {0x26, "ENTHDR6(Broadcast)"},
      {0x27, "ENTHDR7(Broadcast)"},   {0x28, "SETXTIME(Broadcast)"}, {0x29, "SETAASA(Broadcast)"},
      {0x2A, "RSTACT(Broadcast)"},    {0x2B, "DEFGRPA(Broadcast)"},  {0x2C, "RSTGRPA(Broadcast)"},
      {0x2D, "MLANE(Broadcast)"},     {0x80, "ENEC(Direct)"},        {0x81, "DISEC(Direct)"},
      {0x82, "ENTAS0(Direct)"},       {0x83, "ENTAS1(Direct)"},      {0x84, "ENTAS2(Direct)"},
      {0x85, "ENTAS3(Direct)"},       {0x86, "RSTDAA(Direct)"},      {0x87, "SETDASA(Direct Set)"},
      {0x88, "SETNEWDA(Direct Set)"}, {0x89, "SETMWL(Direct Set)"},  {0x8A, "SETMRL(Direct Set)"},
      {0x8B, "GETMWL(Direct Get)"},   {0x8C, "GETMRL(Direct Get)"},  {0x8D, "GETPID(Direct Get)"},
      {0x8E, "GETBCR(Direct Get)"},   {0x8F, "GETDCR(Direct Get)"},  {0x90, "GETSTATUS(Direct Get)"},
      {0x91, "GETACCCR(Direct Get)"}, {0x92, "ENDXFER(Direct)"},     {0x93, "SETBRGTGT(Direct Set)"},
      {0x94, "GETMXDS(Direct Get)"},  {0x95, "GETCAPS(Direct Get)"}, {0x96, "SETROUTE(Direct)"},
      {0x97, "D2DXFER(Direct)"},      {0x98, "SETXTIME(Direct)"},    {0x99, "GETXTIME(Direct)"},
      {0x9A, "RSTACT(Direct)"},       {0x9B, "SETGRPA(Direct)"},     {0x9C, "RSTGRPA(Direct)"},
      {0x9D, "MLANE(Direct)"},
  };
  for (const auto& n : kNamed)
    if (n.code == c) return n.name;
  if ((c >= 0x0D && c <= 0x11) || (c >= 0x13 && c <= 0x1F)) return "MIPI Reserved         ";
  if ((c >= 0x2E && c <= 0x48) || (c >= 0x9E && c < 0xC0) || c == 0xFF) return "MIPI Sensor WG Reserved";
  if ((c >= 0x49 && c <= 0x57) || (c >= 0xC0 && c <= 0xD6)) return "MIPI Reserved for other WG's";
  if ((c >= 0x58 && c <= 0x5B) || (c >= 0xD7 && c <= 0xDA)) return "MIPI Debug WG Reserved";
  if ((c >= 0x5C && c <= 0x60) || (c >= 0xDB && c <= 0xDF)) return "MIPI RIO WG Reserved";
  if (c >= 0x61 && c <= 0x7F) return "Vendor Extension (Broadcast)";
  return "Vendor Extension";
}

}  // namespace

namespace I3cCccList {

QStringList Rows() {
  QStringList rows;
  rows << QString("XXh") + QString(23, ' ');
  for (int c = 0; c < 256; ++c)
    rows << QString("%1").arg(c, 2, 16, QChar('0')).toUpper() + "h " + QString::fromLatin1(NameOf(c));
  rows << "All Broadcast CCC"
       << "All Direct CCC";
  return rows;
}

}  // namespace I3cCccList
