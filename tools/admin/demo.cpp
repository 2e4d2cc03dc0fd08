/*
 * Fills a newly created library with a fixed demonstration collection inside one transaction,
 * committed only at the end. It writes the configuration and lookup tables first, then
 * authorities. Next come 300 works, each with MARC XML, author and subject links, dictionary words
 * and one to three items. After that it adds 40 patrons, loans and reservations, and finally rows
 * that the desktop clients read. Sorteio has a fixed seed and is drawn in a fixed order, so every
 * run produces the same data. The last step moves the code counters, and on PostgreSQL the
 * identity sequences, past every code used.
 */
#include "demo.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/dialect.h"
#include "data/texto.h"
#include "data/transacao.h"

namespace kalmoro::admin {
namespace {

using data::Aspas;
using data::Params;
using data::Transacao;
using data::Value;

// A small linear congruential generator: the demo is the same on every run.
class Sorteio {
 public:
  // The 64-bit multiply and add wrap modulo 2^64. The result lies in [0, n), so n must be
  // positive. The high bits are used because the low bits of such a generator repeat with short
  // periods.
  int Ate(int n) {
    estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((estado_ >> 33) % static_cast<std::uint64_t>(n));
  }
  template <typename T>
  const T& Um(const std::vector<T>& v) {
    // The vector must not be empty.
    return v[Ate(static_cast<int>(v.size()))];
  }

 private:
  // The fixed seed makes every run identical. Adding, removing or reordering any draw below
  // changes all the data drawn after it.
  std::uint64_t estado_ = 20261215;
};

const std::vector<std::string> kInicios = {
    "Introdução à", "História da",     "Fundamentos de", "Manual de",   "Princípios de",   "Elementos de",
    "Tratado de",   "Estudos sobre a", "Panorama da",    "Caminhos da", "Ensaios sobre a", "Prática de"};
const std::vector<std::string> kTemas = {
    "Administração Pública", "Educação Ambiental", "Física Quântica",      "Economia Brasileira",
    "Literatura Portuguesa", "Engenharia Civil",   "Saúde Coletiva",       "Computação Gráfica",
    "Filosofia Política",    "Música Popular",     "Arquitetura Colonial", "Biologia Celular",
    "Geografia Urbana",      "Psicologia Social",  "Química Orgânica",     "Sociologia do Trabalho",
    "Matemática Discreta",   "Língua Portuguesa",  "Comunicação Digital",  "Nutrição"};
const std::vector<std::string> kSubtitulos = {"teoria e prática",       "uma introdução",
                                              "conceitos e aplicações", "edição revista",
                                              "volume único",           "perspectivas contemporâneas",
                                              "guia para estudantes",   "da origem aos nossos dias"};
const std::vector<std::string> kPrenomes = {
    "Ana",  "João",  "Maria",  "José",  "Antônio",  "Francisca", "Luís",    "Conceição", "Sebastião",
    "Inês", "Célia", "Márcio", "Lúcia", "Raimundo", "Helena",    "Vitória", "Gonçalo",   "Beatriz"};
const std::vector<std::string> kSobrenomes = {
    "Silva",   "Araújo", "Gonçalves", "Conceição", "Magalhães", "Pereira", "Simões",   "Estêvão",
    "Brandão", "Falcão", "Lima",      "Assunção",  "Gusmão",    "Rocha",   "Teixeira", "Damião"};
const std::vector<std::string> kEditoras = {"Editora Atlântida",
                                            "Edições Cruzeiro",
                                            "Livraria Paulista",
                                            "Editora da Universidade",
                                            "Companhia das Letras Reunidas",
                                            "Edições Sertão",
                                            "Editora Ipê",
                                            "Editora Mantiqueira"};
const std::vector<std::string> kCidades = {"São Paulo",    "Rio de Janeiro", "Belo Horizonte", "Brasília",
                                           "Porto Alegre", "Salvador",       "Recife",         "Curitiba"};

// Escapes the four characters that would break element text or a double-quoted attribute. The
// single quote is left as is.
std::string Esc(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '<')
      o += "&lt;";
    else if (c == '>')
      o += "&gt;";
    else if (c == '&')
      o += "&amp;";
    else if (c == '"')
      o += "&quot;";
    else
      o += c;
  }
  return o;
}

struct Subcampo {
  char codigo;
  std::string valor;
  int cod_ext = 0;
};

// For tag "245" and code 'a', a subfield becomes <S245a S="a" CE="">value</S245a>. CE holds
// cod_ext when it is non-zero and is empty otherwise. Only subfield values go through Esc.
std::string CampoDF(const std::string& tag, const std::string& i1, const std::string& i2,
                    const std::vector<Subcampo>& subs) {
  std::string x = "<DF T=\"" + tag + "\" I1=\"" + i1 + "\" I2=\"" + i2 + "\">";
  for (const Subcampo& s : subs) {
    x += "<S" + tag + s.codigo + " S=\"" + s.codigo + "\" CE=\"" +
         (s.cod_ext ? std::to_string(s.cod_ext) : "") + "\">" + Esc(s.valor) + "</S" + tag + s.codigo + ">";
  }
  return x + "</DF>";
}

// The words of a text as the dictionary files them: split on blanks and
// punctuation, short words left out, folded.
std::string ListaPalavras(const std::vector<std::string>& textos, const std::set<std::string>& stop) {
  // Words keep their first-seen order across all the texts, and repeats are dropped after folding.
  // The result is joined by commas. For example, {"2. ed.", "1999"} gives "1999", because "2" and
  // "ed" are under 3 bytes.
  std::vector<std::string> palavras;
  std::set<std::string> vistas;
  for (const std::string& t : textos) {
    std::string w;
    auto fecha = [&] {
      // The length test counts bytes, not letters. The stop test uses the folded form, so an
      // accented spelling of a stop word is also left out.
      if (w.size() >= 3 && !stop.count(data::RemoveAcentos(w))) {
        const std::string f = data::RemoveAcentos(w);
        if (vistas.insert(f).second) palavras.push_back(f);
      }
      w.clear();
    };
    for (char c : t) {
      if (std::string(" !\"#$%(),.:;?[]@\r\n/").find(c) != std::string::npos) {
        fecha();
      } else {
        w += c;
      }
    }
    fecha();
  }
  std::string lista;
  for (const std::string& p : palavras) lista += (lista.empty() ? "" : ",") + p;
  return lista;
}

}  // namespace

// Every row is inserted with an explicit code, so the tables it fills must not already hold those
// codes. Parent rows such as cities and publishers go in before the rows that point to them.
void PreencheDemo(std::ostream& progresso) {
  Sorteio r;
  Transacao t;
  auto exec = [&](const std::string& sql, const Params& p = {}) { t.ExecSQL(sql, p); };

  exec(
      "update cfgbib set USA_RM_EMPRESTIMO = 1, USA_RM_TERMINAL = 1, Res_Bib_Dif_Usu = 1, Res_Exs_Disp = 0, "
      "GER_VERSAO = '1.0'");
  exec("update CfgBib_Web set NUM_RESULTADOS = 20, SALVA_LOGS = 1, HAB_SERVICOS = 1");
  // City codes run from 1 to 8, in list order.
  for (size_t i = 0; i < kCidades.size(); ++i) {
    exec("insert into cidades (Codigo, Descricao) values (" + std::to_string(i + 1) + ", " +
         Aspas(kCidades[i]) + ")");
  }
  const char* bibliotecas[][2] = {{"Central", "Biblioteca Central"},
                                  {"Engenharia", "Biblioteca da Escola de Engenharia"},
                                  {"Saúde", "Biblioteca de Ciências da Saúde"}};
  // Libraries get codes 1 to 3, each with a Local of the same code.
  for (int b = 0; b < 3; ++b) {
    exec(
        "insert into Bibliotecas (Codigo, Nome, Dta_Nome, Ativo, Zefira, Cidade, RES_EMAIL, Email_Bib) "
        "values (" +
        std::to_string(b + 1) + ", " + Aspas(bibliotecas[b][0]) + ", " + Aspas(bibliotecas[b][1]) +
        ", 1, 1, 1, 0, " + Aspas("biblioteca" + std::to_string(b + 1) + "@exemplo.edu.br") + ")");
    exec("insert into Local (Codigo, Descricao, Biblioteca) values (" + std::to_string(b + 1) + ", " +
         Aspas(std::string("Acervo geral - ") + bibliotecas[b][0]) + ", " + std::to_string(b + 1) + ")");
  }
  const char* idiomas[][2] = {
      {"Português", "por"}, {"Inglês", "eng"}, {"Espanhol", "spa"}, {"Francês", "fre"}};
  for (int i = 0; i < 4; ++i) {
    exec("insert into Idiomas (Codigo, Descricao, Marc) values (" + std::to_string(i + 1) + ", " +
         Aspas(idiomas[i][0]) + ", " + Aspas(idiomas[i][1]) + ")");
  }
  const char* midias[] = {"Livro", "Periódico", "DVD", "Tese"};
  for (int i = 0; i < 4; ++i) {
    exec("insert into Midias (Codigo, Descricao) values (" + std::to_string(i + 1) + ", " + Aspas(midias[i]) +
         ")");
  }
  exec("insert into Normas (Codigo, Descricao) values (1, 'ABNT')");
  exec("insert into Func_Autor (Codigo, Descricao, Abrev, Resp) values (1, 'Autor', 'aut.', 1)");
  exec("insert into Func_Autor (Codigo, Descricao, Abrev, Resp) values (2, 'Organizador', 'org.', 2)");
  // The stop words go both into the table and into this set, so ListaPalavras leaves out the same
  // words the table lists.
  std::set<std::string> stop;
  for (const char* w : {"DAS", "DOS", "PARA", "COM", "UMA", "POR", "SOBRE", "NOS", "NAS", "AOS"}) {
    stop.insert(w);
    exec("insert into stop_words (Descricao) values (" + Aspas(w) + ")");
  }
  for (size_t i = 0; i < kEditoras.size(); ++i) {
    // Publisher i gets city i % 8 + 1; with 8 publishers and 8 cities, each has its own city.
    exec("insert into Editoras (Codigo, Descricao, Remissiva, Cidade) values (" + std::to_string(i + 1) +
         ", " + Aspas(kEditoras[i]) + ", 0, " + std::to_string(i % kCidades.size() + 1) + ")");
  }

  // Authorities: persons (100) and subjects (150).
  std::vector<std::string> autores;
  // Person authorities get codes 1 to 60. Subjects get 101 onward, one per theme (101 to 120), so
  // the two ranges never meet.
  for (int i = 0; i < 60; ++i) {
    autores.push_back(r.Um(kSobrenomes) + ", " + r.Um(kPrenomes) + " " + r.Um(kSobrenomes));
    exec("insert into Autoridades (Codigo, Descricao, Tipo, Remissiva, Autorizado) values (" +
         std::to_string(i + 1) + ", " + Aspas(autores.back()) + ", 100, 0, 1)");
  }
  for (size_t i = 0; i < kTemas.size(); ++i) {
    exec("insert into Autoridades (Codigo, Descricao, Tipo, Remissiva, Autorizado) values (" +
         std::to_string(101 + i) + ", " + Aspas(kTemas[i]) + ", 150, 0, 1)");
  }
  progresso << "kalmoro-admin: configuration and authorities written\n";

  // Works with their MARC records, links, items and dictionary words.
  constexpr int kObras = 300;
  int codex = 0;
  for (int o = 1; o <= kObras; ++o) {
    const int tema = r.Ate(static_cast<int>(kTemas.size()));
    const std::string titulo = r.Um(kInicios) + " " + kTemas[tema];
    const std::string subtitulo = r.Um(kSubtitulos);
    const int autor = r.Ate(60) + 1;
    const int editora = r.Ate(static_cast<int>(kEditoras.size())) + 1;
    // Years fall between 1970 and 2025.
    const int ano = 1970 + r.Ate(56);
    // Every 25th work gets tipo 0 and midia 2. Of the others, every 17th gets midia 4 and the rest
    // midia 1. Within 300 works no code is a multiple of both 25 and 17, since the first such code
    // is 425.
    const int tipo = o % 25 == 0 ? 0 : 1;
    const int midia = tipo == 0 ? 2 : (o % 17 == 0 ? 4 : 1);
    const std::string cidade = kCidades[(editora - 1) % kCidades.size()];
    const std::string edicao = std::to_string(1 + r.Ate(4)) + ". ed.";
    // Title and subtitle are bound as parameters; every other value is spliced in through
    // std::to_string or Aspas.
    Params p = {{"t", Value::Text(titulo)}, {"s", Value::Text(subtitulo)}};
    // Classificacao for theme 2 and work 13 is "174.3". The registration day is 1 + o % 28, which
    // is valid in every month. Work 1 gets ISBN "978-85-10007-1".
    exec(
        "insert into Obras (Codigo, Titulo, Subtitulo, Tipo, Midia, Editora, Idioma, Ent_Princ, Edicao, "
        "Ano_Inicio, "
        "Classificacao, LocalPub, Data_Cadastro, Sigiloso, Externo, ISBN) values (" +
            std::to_string(o) + ", :t, :s, " + std::to_string(tipo) + ", " + std::to_string(midia) + ", " +
            std::to_string(editora) + ", 1, " + std::to_string(autor) + ", " + Aspas(edicao) + ", " +
            Aspas(std::to_string(ano)) + ", " +
            Aspas(std::to_string(100 + tema * 37) + "." + std::to_string(o % 10)) + ", " +
            std::to_string((editora - 1) % kCidades.size() + 1) + ", " +
            data::DataHoraSQL(data::CodificaDataHora(2020 + o % 6, 1 + o % 12, 1 + o % 28, 10, 0, 0)) +
            ", 0, 0, " + Aspas("978-85-" + std::to_string(10000 + o * 7) + "-" + std::to_string(o % 10)) +
            ")",
        p);
    // The same author link is written to both aut_obra and Autobra.
    exec("insert into aut_obra (Obra, Autoridade, Tipo, Sequencial, Secundario, Funcao) values (" +
         std::to_string(o) + ", " + std::to_string(autor) + ", 100, 1, 0, 1)");
    exec("insert into Autobra (Obra, Autoridade, Tipo, Sequencial, Secundario, Funcao) values (" +
         std::to_string(o) + ", " + std::to_string(autor) + ", 100, 1, 0, 1)");
    exec("insert into Assobra (Obra, Autoridade, Sequencial) values (" + std::to_string(o) + ", " +
         std::to_string(101 + tema) + ", 1)");

    // The record repeats the work's ISBN, title, edition, imprint and subject. Author, publisher
    // and subject carry their authority or publisher codes in CE.
    const std::string marc =
        "<M><L>00000nam a2200000 a 4500</L><CF T=\"001\">" + std::to_string(o) + "</CF><CF T=\"008\">" +
        "000101s" + std::to_string(ano) + "    bl            000 0 por d</CF>" +
        CampoDF("020", "", "",
                {{'a', "978-85-" + std::to_string(10000 + o * 7) + "-" + std::to_string(o % 10)}}) +
        CampoDF("100", "1", "", {{'a', autores[autor - 1], autor}}) +
        CampoDF("245", "1", "0", {{'a', titulo}, {'b', subtitulo}, {'c', autores[autor - 1]}}) +
        CampoDF("250", "", "", {{'a', edicao}}) +
        CampoDF("260", "", "",
                {{'a', cidade}, {'b', kEditoras[editora - 1], editora}, {'c', std::to_string(ano)}}) +
        CampoDF("300", "", "", {{'a', std::to_string(80 + r.Ate(400)) + " p."}}) +
        CampoDF("650", "", "4", {{'a', kTemas[tema], 101 + tema}}) + "</M>";
    exec("insert into marc_obra (Obra, Marc) values (" + std::to_string(o) + ", :pValue)",
         {{"pValue", Value::Text(marc)}});

    std::vector<data::ArgumentoProc> args = {data::ArgInteiro(o)};
    // Inclui_Dic receives the work code, nine word lists and a trailing 0. The first five lists
    // come from edition, city and year; title and subtitle; subject; author; and publisher. The
    // last four are empty.
    const std::string listas[9] = {ListaPalavras({edicao, cidade, std::to_string(ano)}, stop),
                                   ListaPalavras({titulo, subtitulo}, stop),
                                   ListaPalavras({kTemas[tema]}, stop),
                                   ListaPalavras({autores[autor - 1]}, stop),
                                   ListaPalavras({kEditoras[editora - 1]}, stop),
                                   "",
                                   "",
                                   "",
                                   ""};
    for (const std::string& l : listas) args.push_back(data::ArgTexto(l));
    args.push_back(data::ArgInteiro(0));
    t.ExecProc("Inclui_Dic", args);

    // Item codes rise across all works through codex. Every work gets at least one item, so codex
    // ends at 300 or more. The third item of a work is not lendable.
    const int exemplares = 1 + r.Ate(3);
    for (int e = 0; e < exemplares; ++e) {
      ++codex;
      const int bib = 1 + r.Ate(3);
      exec(
          "insert into Exemplar (CodEx, Codigo, Obra, Biblioteca, BibAtual, Localizacao, Emprestavel, "
          "Retido, "
          "Reservado, Suporte, Tombo, Data_Aquisicao) values (" +
          std::to_string(codex) + ", " + Aspas(std::to_string(100000 + codex)) + ", " + std::to_string(o) +
          ", " + std::to_string(bib) + ", " + std::to_string(bib) + ", " + std::to_string(bib) + ", " +
          (e == 2 ? "0" : "1") + ", 0, 0, 0, " + Aspas(std::to_string(codex)) + ", " +
          data::DataSQL(data::CodificaDataHora(2021, 1 + codex % 12, 1 + codex % 28)) + ")");
    }
  }
  // At least 300 items exist at this point.
  progresso << "kalmoro-admin: " << kObras << " works and " << codex << " items written\n";

  // Patrons, loans and reservations.
  constexpr int kUsuarios = 40;
  // Patron u belongs to library 1 + u % 3 and gets RM 2026000 + u.
  for (int u = 1; u <= kUsuarios; ++u) {
    const std::string nome = r.Um(kPrenomes) + " " + r.Um(kSobrenomes) + " " + r.Um(kSobrenomes);
    exec(
        "insert into Outrusu (Codigo, Nome, RM, CodUsu, Login, Email, Tipo, Biblioteca, Inativo, Validade, "
        "Data_Cadastro) values (" +
            std::to_string(u) + ", :n, " + Aspas(std::to_string(2026000 + u)) + ", " +
            Aspas(std::to_string(u)) + ", " + Aspas("usuario" + std::to_string(u)) + ", " +
            Aspas("usuario" + std::to_string(u) + "@exemplo.edu.br") + ", 1, " + std::to_string(1 + u % 3) +
            ", 0, " + data::DataSQL(data::CodificaDataHora(2027, 12, 31)) + ", " +
            data::DataSQL(data::CodificaDataHora(2025, 2, 1 + u % 28)) + ")",
        {{"n", Value::Text(nome)}});
  }
  const data::TDateTime hoje = data::DataServidor();
  // Loans use items 7, 14, up to 105, which exist because codex is at least 300. Loans 1 to 10
  // stay open and loans 11 to 15 are returned. The due value hoje - 3 + l falls before today for l
  // = 1 and 2, on today for 3, and after today from 4 on.
  for (int l = 1; l <= 15; ++l) {
    const int ex = l * 7;
    const bool devolvido = l > 10;
    exec(
        "insert into Circula (Numero, Exemplar, Usuario, Obra, Biblioteca, Tipo_Emp, Visivel, DataSai, "
        "DataEntr, "
        "DataDev, Renovacao) select " +
        std::to_string(l) + ", CodEx, " + std::to_string(1 + l % kUsuarios) + ", Obra, Biblioteca, 1, 1, " +
        data::DataHoraSQL(hoje - 10 - l) + ", " + data::DataSQL(hoje - 3 + l) + ", " +
        (devolvido ? data::DataHoraSQL(hoje - 2) : std::string("null")) +
        ", 0 from Exemplar where CodEx = " + std::to_string(ex));
  }
  // Reservations use items 7 to 42 and patrons 21 to 26.
  for (int v = 1; v <= 6; ++v) {
    exec(
        "insert into Reserva (Codigo, Obra, Usuario, DataReserva, VctoReserva, Suporte, Solicitacao) "
        "select " +
        std::to_string(v) + ", Obra, " + std::to_string(20 + v) + ", " + data::DataHoraSQL(hoje - v) +
        ", null, 0, 0 from Exemplar where CodEx = " + std::to_string(v * 7));
  }

  // What the desktop clients' datasets read: the authors' list, Z39.50
  // sources, a partner library and the extra fields of a medium.
  exec(
      "insert into Autores (Codigo, Descricao, Tipo) select Codigo, Descricao, Tipo from Autoridades where "
      "Tipo = 100");
  exec(
      "insert into Z_Servidor (Codigo, Descricao, Endereco, Porta, DB, Usa_Gerente, Usa_Terminal, Usuario, "
      "Senha) "
      "values (1, 'Biblioteca Nacional', 'z3950.bn.exemplo.br', '210', 'BN', 1, 1, '', '')");
  exec(
      "insert into Z_Servidor (Codigo, Descricao, Endereco, Porta, DB, Usa_Gerente, Usa_Terminal, Usuario, "
      "Senha) "
      "values (2, 'Catálogo coletivo', 'z.catalogo.exemplo.br', '2100', 'acervo', 1, 0, '', '')");
  exec(
      "insert into ib_servidor (Codigo, Descricao, Titular, Endereco, Porta, Acesso, Conv_Pesq, Conv_Imp, "
      "Conv_Emp, "
      "emp_local, emp_entrega, indisponivel, email) values (1, 'Biblioteca parceira', 0, "
      "'parceira.exemplo.edu.br', "
      "'8090', 1, 1, 1, 1, 0, 0, 0, 'parceira@exemplo.edu.br')");
  exec("update Midias set Cmp1 = 'Duração', Cmp2 = 'Região' where Codigo = 3");

  // Counters past every code given above; identity columns likewise.
  exec("update proxcod set Obras = " + std::to_string(kObras + 1) + ", Autoridades = 200, Exemplar = " +
       std::to_string(codex + 1) + ", Outrusu = " + std::to_string(kUsuarios + 1) +
       ", Circula = 16, Reserva = 7, Editoras = 20, Artigos = 1, Numeros = 1");
  // On PostgreSQL, identity columns have their own sequences. setval with false makes the next
  // value exactly max + 1, or 1 for an empty table. Without this, a later insert that relies on
  // the identity would reuse a code given above.
  if (t.conexao().motor() == data::Motor::PostgreSQL) {
    const data::Result ids = t.Executa(
        "select table_name, column_name from information_schema.columns "
        "where table_schema = current_schema() and is_identity = 'YES'");
    for (const auto& row : ids.rows) {
      const std::string tab = row[0].AsText(), col = row[1].AsText();
      t.Executa("select setval(pg_get_serial_sequence(" + Aspas(tab) + ", " + Aspas(col) +
                "), coalesce(max(" + col + "), 0) + 1, false) from " + tab);
    }
  }
  // The single commit covers everything written above, including the sequence moves.
  t.Commit();
  progresso << "kalmoro-admin: " << kUsuarios << " patrons, loans and reservations written\n";
}

}  // namespace kalmoro::admin
