/*
 * Renders the status page as an HTML table from a DadosStatus snapshot; every label and value
 * passes through the HTML escaping, so no field can add markup.
 */
#include "host/pagina_status.h"

#include <cstdio>

namespace kalmoro::host {
namespace {

// Escapes both quote kinds as well, so the result can also go inside an attribute value.
std::string Html(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Linha(const std::string& rotulo, const std::string& valor) {
  return "<tr><th>" + Html(rotulo) + "</th><td>" + Html(valor) + "</td></tr>\n";
}

std::string Liga(bool ligado) {
  return ligado ? "ligado" : "desligado";
}

}  // namespace

std::string FormataDuracao(std::int64_t segundos) {
  // Negative durations show as zero.
  if (segundos < 0) segundos = 0;
  char buf[48];
  // For 273906 seconds: 273906/86400 = 3 days, 273906/3600 % 24 = 4, 273906/60 % 60 = 5, 273906 %
  // 60 = 6, giving "3 d 04:05:06".
  std::snprintf(buf, sizeof buf, "%lld d %02lld:%02lld:%02lld", static_cast<long long>(segundos / 86400),
                static_cast<long long>(segundos / 3600 % 24), static_cast<long long>(segundos / 60 % 60),
                static_cast<long long>(segundos % 60));
  return buf;
}

std::string PaginaStatus(const DadosStatus& d) {
  std::string titulo = "Servidor de Aplicação (" + d.chave + ")";
  std::string p =
      "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + Html(titulo) +
      "</title>\n<style>body{font-family:sans-serif;margin:2em}th{text-align:left;padding-right:1em}"
      "td,th{padding:2px 8px}</style></head>\n<body>\n<h1>" +
      Html(d.instituicao.empty() ? titulo : d.instituicao) + "</h1>\n<table>\n";
  p += Linha("CHAVE", d.chave);
  p += Linha("Build", d.build);
  p += Linha("No ar há", FormataDuracao(d.segundosNoAr));
  // A port of 0 shows as "fechada".
  p += Linha("Porta TCP", d.portaTcp ? std::to_string(d.portaTcp) : "fechada");
  p += Linha("Porta HTTP", d.portaHttp ? std::to_string(d.portaHttp) : "fechada");
  p += Linha("Tamanho Pool", std::to_string(d.tamanhoPool));
  p += Linha("Memória fisica", Milhares(d.memoria.totalKb) + " KB");
  p += Linha("Memória em uso", std::to_string(d.memoria.cargaPercentual) + " %");
  p += Linha("Log diário", Liga(d.logDiario));
  p += Linha("Tarefas noturnas", Liga(d.tarefasNoturnas));
  p += Linha("Integração", Liga(d.integracao));
  p += Linha("Chamadas atendidas", std::to_string(d.chamadas));
  p += Linha("Conexões recusadas", std::to_string(d.recusados));
  p += "</table>\n<h2>Última execução</h2>\n<table>\n";
  // The map is walked in key order, so jobs are listed alphabetically by name.
  if (d.execucoes.empty()) p += Linha("-", "nenhuma tarefa executada ainda");
  for (const auto& [nome, e] : d.execucoes) {
    const data::DataHora h = data::HoraLocal(e.quando);
    std::string texto = data::FormataData(h) + " " + data::FormataHora(h);
    // A failed run shows " Erro: " followed by its error text.
    texto += e.ok ? " OK" : " Erro: " + e.erro;
    p += Linha(nome, texto);
  }
  p += "</table>\n</body></html>\n";
  return p;
}

}  // namespace kalmoro::host
