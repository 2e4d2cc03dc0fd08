// The service definition ServLib: its types (from tipos.h) and every
// operation of its 15 services, one line each, in the order and with the
// names, directions and types that clients send.
#include <string>
#include <string_view>

#include "services/catalogo.h"
#include "services/servlib/tipos.h"

namespace kalmoro::services {
namespace {

// One row of the operation table, pointing at string literals with static storage, so rows own
// nothing and copying one is free.
struct Linha {
  // Service name as clients spell it. The rows of kOperacoesDataset leave it empty, and it is
  // never read for them because ServLib takes the name from kServicosDataset instead.
  const char* servico;
  // Operation name, unique within its service in this table.
  const char* operacao;
  // Comma-separated "name: Type" pairs in the order clients send them. A pair may start with "Out
  // " or "InOut " (e.g. "Out msgErro: String", "InOut codigo: Integer"), and unprefixed pairs
  // carry no direction word. An operation without parameters writes "—" here, as GetBaseServidor
  // and InfoConexao do. Types are either the built-in names seen in the table (Integer, String,
  // Boolean, Double, Binary, DateTime, Widestring) or names that DefineTipos declares from
  // tipos.h.
  const char* parametros;
  // Result type in the same naming. "—" marks an operation that returns nothing, as in
  // CancelaReserva or EnviaEmail.
  const char* resultado;
};

// clang-format off
constexpr Linha kOperacoes[] = {

    // ServSQL (7 operations)
    {"ServSQL", "CountQuery", "query: String, par: String", "Integer"},
    {"ServSQL", "StringQuery", "query: String, par: String", "String"},
    {"ServSQL", "FloatQuery", "query: String, par: String", "Double"},
    {"ServSQL", "ExecQuery", "query: String, par: String", "Integer"},
    {"ServSQL", "Query", "sql: String, par: String", "Binary"},
    {"ServSQL", "GetBaseServidor", "—", "Integer"},
    {"ServSQL", "GetBaseUsuario", "—", "String"},

    // DBServ (18 operations)
    {"DBServ", "GetData", "pSQL: String, loadSchema: Boolean, maxRecs: Integer", "Binary"},
    {"DBServ", "GetObras", "codigo: Integer", "Binary"},
    {"DBServ", "GetAssobra", "obra: Integer", "Binary"},
    {"DBServ", "GetAutobra", "obra: Integer", "Binary"},
    {"DBServ", "GetFichaCirc", "usuario: Integer", "Binary"},
    {"DBServ", "GetArtigos", "pSQL: String, pNumero: Integer", "Binary"},
    {"DBServ", "GetMidia", "pCodigo: Integer", "Binary"},
    {"DBServ", "GetReserva", "pUsuario: Integer", "Binary"},
    {"DBServ", "GetPubCom", "pObra: Integer", "Binary"},
    {"DBServ", "GetCodObras", "sql: String", "String"},
    {"DBServ", "GetArtigosSel", "codigo: Integer", "Binary"},
    {"DBServ", "InsereFila", "Nome: String, Usuario: Integer, Tipo: Integer, Mesa: String", "Integer"},
    {"DBServ", "InsereFilaObra", "Fila: Integer, Obra: Integer, Exemplar: Integer, Artigo: Integer", "Boolean"},
    {"DBServ", "GetNomeUsuario", "InOut codigo: Integer", "String"},
    {"DBServ", "CfgBib_Int", "oper: Integer, bib: Integer", "Integer"},
    {"DBServ", "CfgBib_Str", "oper: Integer, bib: Integer", "String"},
    {"DBServ", "Valida_Versao", "iAno: Integer, iMes: Integer, iServer: Integer, iBuild: Integer", "TMensagem"},
    {"DBServ", "GetInfoAdicionais", "Autor: Boolean, Subdivisao: Boolean, Evento: Boolean, iAutoridade: Integer", "String"},

    // PesquisaService (7 operations)
    {"PesquisaService", "PesquisaRemota", "servidor: ServidorRemoto, qtde: Integer, sTitulo: String, sAssunto: String, sAutor: String, sEditora: String, sISBN: String, sISSN: String, Out status: Integer, Out msgErro: String, evento: Boolean", "Binary"},
    {"PesquisaService", "VerificaHost", "Host: String, Porta: Integer, Out MsgErro: String", "Boolean"},
    {"PesquisaService", "DetalheMARC", "xml: String", "Binary"},
    {"PesquisaService", "Detalhe_AACR2", "sXML: String", "Binary"},
    {"PesquisaService", "ToISO", "xml: String", "String"},
    {"PesquisaService", "ToZefirA", "xml: String, iUsu: Integer, bibDefault: Integer", "Integer"},
    {"PesquisaService", "Soma", "x: Integer, y: Integer", "Integer"},

    // Reserva (5 operations)
    {"Reserva", "SetReservaWeb", "iObra: Integer, iUsuario: Integer, iRes: Integer, sAno: String, sVolume: String, sNumero: String, sVctoRes: String, iBiblioteca: Integer", "TSetReservaWeb"},
    {"Reserva", "Reservas_LiberadasWeb", "bAcao: Boolean, iCodEx: Integer, iRes: Integer, iUsuIni: Integer, bTela: Boolean", "TReservaLiberadaWeb"},
    {"Reserva", "Atualiza_Lista_ReservaWeb", "iObra: Integer", "Integer"},
    {"Reserva", "Usuario_LiberadoWeb", "Reserv: Integer", "Integer"},
    {"Reserva", "PodeReservar", "iObra: Integer, iUsuario: Integer", "TPodeReservar"},

    // Interbib (7 operations)
    {"Interbib", "Pendente", "servidor: ServidorRemoto, biblioteca: Integer", "Integer"},
    {"Interbib", "SolicitaEmprestimo", "servidor: ServidorRemoto, biblioteca: Integer, obra: Integer, titulo: String, codigoUsuario: Integer, usuario: Usuario", "Integer"},
    {"Interbib", "BuscaUsuario", "codigo: Integer", "Usuario"},
    {"Interbib", "ConfirmaReserva", "servidor: ServidorRemoto, exemplar: Integer, protocolo: Integer, fornecedora: Integer", "Boolean"},
    {"Interbib", "RejeitaReserva", "servidor: ServidorRemoto, protocolo: Integer, fornecedora: Integer", "Boolean"},
    {"Interbib", "ConfirmaEmprestimo", "protocolo: Integer, circula: Integer, fornecedora: Integer, dataEmp: DateTime, dataPrev: DateTime", "Boolean"},
    {"Interbib", "ConfirmaDevolucao", "fornecedora: Integer, protocolo: Integer, data_dev: DateTime", "Boolean"},

    // Busca (7 operations)
    {"Busca", "BuscaRapida", "slListaPalavras: String, slListaFrasesExatas: String, iMaterial: Integer, iQtde: Integer, iTipo: Integer, iSomenteArtigo: Integer, InOut sListaObras: String, Out sMsgErro: String", "Integer"},
    {"Busca", "Busca", "iTipoBusca: Integer, aiCampos: roaiCamposBusca, iNumCampos: Integer, asPalavras: roasPalavras, asFraseExata: roasPalavras, aiOperadores: roaiOpBooleano, iMaterial: Integer, iQtde: Integer, iBib: Integer, iMesAquisicao: Integer, iAnoAquisicao: Integer, iAnoEd_Ini: Integer, iAnoEd_Fim: Integer, bBuscaSigiloso: Boolean, iSomenteArtigo: Integer, Out sListaObras: String, Out slListaArtigos: String, Out sMsgErro: String", "Integer"},
    {"Busca", "BuscaWeb", "iTipoBusca: Integer, aiCampos: roaiCamposBusca, iNumCampos: Integer, asPalavras: roasPalavras, asFraseExata: roasPalavras, aiOperadores: roaiOpBooleano, iMaterial: Integer, iQtde: Integer, iBib: Integer, iMesAquisicao: Integer, iAnoAquisicao: Integer, iAnoEd_Ini: Integer, iAnoEd_Fim: Integer, bBuscaSigiloso: Boolean, iSomenteArtigo: Integer, CmpVorn: TCmpVorn", "TResultBusca"},
    {"Busca", "ApagaTabelaTMP", "sTabela: String", "Boolean"},
    {"Busca", "BuscaLegislacao", "iTipoBusca: Integer, aiCampos: roaiCamposBusca, iNumCampos: Integer, asPalavras: roasPalavras, asFraseExata: roasPalavras, aiOperadores: roaiOpBooleano, iQtde: Integer, bBuscaSigiloso: Boolean, iNorma: Integer, sNumero: String, sOrgOrigem: String, sDtAssIni: String, sDtAssFim: String, iDtAss: Integer, sEmenta: String, sTextoIntegral: String", "TResultBuscaLeg"},
    {"Busca", "BuscaAutoridade", "Descricao: String, Tipo: Integer", "TResultBuscaAut"},
    {"Busca", "BuscaEspecifica", "tParam: TCmpVorn", "TResultBusca"},

    // WebFunc (41 operations)
    {"WebFunc", "RBWeb", "Obra: Integer, Exemplar: Integer, Artigo: Integer", "String"},
    {"WebFunc", "EnviaEmailWeb", "Destinatario: String, Assunto: String, Mensagem: String, TipoEmail: Integer, Biblioteca: Integer", "Boolean"},
    {"WebFunc", "AtualizaListaReservaWeb", "iObra: Integer", "Integer"},
    {"WebFunc", "InsereSugestaoAquisicaoWeb", "sTitulo: String, sAutor: String, sEditora: String, sISBN: String, sObs: String, sUsu: String, sAno: String, sEdicao: String, sVolume: String, sQtde: String, sMaterial: String, sCurso: String, sSerie: String, sDisciplina: String, sNacional: String, sValor: String", "Boolean"},
    {"WebFunc", "AutoridadeXML_Ficha", "Autoridade: Integer", "String"},
    {"WebFunc", "AutoridadeXML_Tags", "Autoridade: Integer", "String"},
    {"WebFunc", "BibliograficoXML_Ficha", "Codigo: Integer", "String"},
    {"WebFunc", "BibliograficoXML_Tags", "Codigo: Integer", "String"},
    {"WebFunc", "BibliograficoXML_Zefira", "Codigo: Integer", "String"},
    {"WebFunc", "BibliografiaCompXML", "Codigo: Integer", "String"},
    {"WebFunc", "LegislacaoXML", "Codigo: Integer", "String"},
    {"WebFunc", "InfoMaterialXML", "Obra: Integer", "String"},
    {"WebFunc", "AnaliticaXML", "Codigo: Integer", "String"},
    {"WebFunc", "ArtigoXML", "Codigo: Integer", "String"},
    {"WebFunc", "getISO2709", "Obra: Integer", "String"},
    {"WebFunc", "RenovaEmprestimoWEB", "iCircula: Integer", "TMensagem"},
    {"WebFunc", "GetImagemWeb", "Codigo: Integer, Out Arquivo: String", "Binary"},
    {"WebFunc", "GetArquivoWeb", "Codigo: Integer", "String"},
    {"WebFunc", "CancelaReserva", "Reserva: Integer", "—"},
    {"WebFunc", "AcessoTerminal", "Local: Boolean, iNumRes: Integer, sTermos: String", "—"},
    {"WebFunc", "AtualizaEmail", "Usuario: Integer, Email: String", "—"},
    {"WebFunc", "AtualizaSenha", "Usuario: Integer, Senha: String, Lembrete: String", "—"},
    {"WebFunc", "ExcluiSugestao", "Sugestao: Integer", "—"},
    {"WebFunc", "EnvioDSI", "iUsuario: Integer, sEmail: String, sAssuntos: String, sAutores: String, iTipoMat: Integer", "—"},
    {"WebFunc", "ExcluiDSI", "iCodigo: Integer", "—"},
    {"WebFunc", "MidiaArtigo", "Codigo: Integer, Out Arquivo: String", "Binary"},
    {"WebFunc", "Arquivo_MidiaArtigo", "Codigo: Integer", "String"},
    {"WebFunc", "GetDescricaoAut", "Codigo: Integer", "String"},
    {"WebFunc", "GetThesaurusObra", "Obra: Integer", "String"},
    {"WebFunc", "GetThesaurusTreeObra", "Obra: Integer", "String"},
    {"WebFunc", "GetThesaurusArt", "Artigo: Integer", "String"},
    {"WebFunc", "GetThesaurusTreeArt", "Artigo: Integer", "String"},
    {"WebFunc", "ValidaUsuario", "Codigo: String, Senha: String", "TUsuario"},
    {"WebFunc", "ValidaLogin", "sIdentificacao: String", "TUsuario"},
    {"WebFunc", "ValidaSeg", "Codigo: Integer, Senha: String", "TMensagem"},
    {"WebFunc", "RetornaAndarMelvora", "Obra: Integer", "String"},
    {"WebFunc", "InfoConexao", "—", "TInfoConexao"},
    {"WebFunc", "PodeRenovar", "iCirculacao: Integer", "Boolean"},
    {"WebFunc", "RetornaBibExemplar", "iExemplar: Integer", "String"},
    {"WebFunc", "BuildKalmoro", "—", "String"},
    {"WebFunc", "MidiaLiberada", "iTipo: Integer, iCodMidia: Integer, iCodUsu: Integer", "Integer"},

    // ControleES (2 operations)
    {"ControleES", "Liberado", "Codigo: String, Out Mensagem: String", "Integer"},
    {"ControleES", "BuscaExemplares", "Tombo: String", "TControle"},

    // Gerente (1 operations)
    {"Gerente", "EnviaEmail", "Biblioteca: Integer, Destinatario: String, Usuario: String, Assunto: String, Mensagem: String, Content: String, TipoEmail: Integer, LogErro: Boolean", "—"},

    // ControleEN (8 operations)
    {"ControleEN", "soma", "a: Integer, b: Integer", "Integer"},
    {"ControleEN", "VerificaMaterial", "Tombo: String", "sTControleEN"},
    {"ControleEN", "ValidaLogin", "Us: String, Sn: String, InOut Perfil: Integer, InOut Supervisor: Integer, InOut Usuario: Integer", "Boolean"},
    {"ControleEN", "AlteraStatus", "sListDados: String", "Boolean"},
    {"ControleEN", "GeraRpt", "tipoRelat: Integer, sDataIni: String, sDataFim: String", "Binary"},
    {"ControleEN", "BuscaLogo", "—", "Binary"},
    {"ControleEN", "LogOperacaoEN", "iFunc: Integer, sDesc: String, iUsuario: Integer", "—"},
    {"ControleEN", "PodeExecutarEN", "iFunc: Integer, bMsg: Boolean, iUsuario: Integer, iPerfil: Integer, bSupervisor: Boolean", "Boolean"},

    // Integracao (8 operations)
    {"Integracao", "Usuario_Incluir", "sNome: String, dData_Nasc: DateTime, sTipo: String, sCodigo: String, sMatricula: String, sLogin: String, sTipo_Id: String, sNum_Id: String, sSenha: String, sSexo: String, dBloqueio: DateTime, sMot_Bloqueio: String, sEnd_Res: String, sBairro_Res: String, sCidade_Res: String, sCep_Res: String, sTelefone_Res: String, sEmail_Res: String, sEmpresa: String, sEnd_Com: String, sBairro_Com: String, sCidade_Com: String, sCep_Com: String, sTelefone_Com: String, sEmail_Com: String, sCurso: String, sTurma: String, sPeriodo: String, sSerie: String, dValidade: DateTime, sOpcCmp_1: String, sOpcCmp_2: String, sOpcCmp_3: String, sOpcCmp_4: String, sOpcCmp_5: String, sOpcTab_1: String, sOpcTab_2: String, sOpcTab_3: String, sOpcTab_4: String, sBiblioteca: String, bInativo: Boolean, sFoto: String", "Integer"},
    {"Integracao", "Usuario_Alterar", "sNome: String, dData_Nasc: DateTime, sTipo: String, iTipoChave: Integer, sCodigo: String, sMatricula: String, sLogin: String, sTipo_Id: String, sNum_Id: String, sSenha: String, sSexo: String, dBloqueio: DateTime, sMot_Bloqueio: String, sEnd_Res: String, sBairro_Res: String, sCidade_Res: String, sCep_Res: String, sTelefone_Res: String, sEmail_Res: String, sEmpresa: String, sEnd_Com: String, sBairro_Com: String, sCidade_Com: String, sCep_Com: String, sTelefone_Com: String, sEmail_Com: String, sCurso: String, sTurma: String, sPeriodo: String, sSerie: String, dValidade: DateTime, sOpcCmp_1: String, sOpcCmp_2: String, sOpcCmp_3: String, sOpcCmp_4: String, sOpcCmp_5: String, sOpcTab_1: String, sOpcTab_2: String, sOpcTab_3: String, sOpcTab_4: String, sBiblioteca: String, bInativo: Boolean, sFoto: String", "Integer"},
    {"Integracao", "Usuario_Excluir", "iTipoChave: Integer, sChave: String", "Integer"},
    {"Integracao", "Usuario_Bloquear", "iTipoChave: Integer, sChave: String, dBloqueio: DateTime, sMot_Bloqueio: String", "Integer"},
    {"Integracao", "Usuario_Nada_Consta", "iTipoChave: Integer, sChave: String", "Integer"},
    {"Integracao", "Usuario_Desbloquear", "iTipoChave: Integer, sChave: String", "Integer"},
    {"Integracao", "Usuario_Validade", "iTipoChave: Integer, sChave: String, dVcto: DateTime", "Integer"},
    {"Integracao", "Usuario_Senha", "iTipoChave: Integer, sChave: String, sSenha: String", "Integer"},

    // Portal (3 operations)
    {"Portal", "Hello", "—", "—"},
    {"Portal", "MontaPaginacao", "sTmpObras: String, sTmpArtigos: String", "Widestring"},
    {"Portal", "BuscaXMLPagina", "sCodigos: String", "Widestring"},

    // Web_Consulta (63 operations)
    {"Web_Consulta", "AlteraSenha", "iUsuario: Integer, sSenha: String, sLembranca: String", "TMensagem"},
    {"Web_Consulta", "AtualizaEmail", "iUsuario: Integer, sEmail: String", "—"},
    {"Web_Consulta", "BibComplementar", "iCodigo: Integer", "String"},
    {"Web_Consulta", "BibliografiaCurso", "iUsuario: Integer", "TBibCurso"},
    {"Web_Consulta", "BuildServidor", "—", "String"},
    {"Web_Consulta", "BuscaWeb", "Parametros: TParamBusca, bPortal: Boolean, bIP_Local: Boolean", "TBuscaWeb"},
    {"Web_Consulta", "BuscaAutoridade", "sDescricao: String, iTipo: Integer", "TBuscaWeb"},
    {"Web_Consulta", "BuscaLegislacao", "Parametros: TParamLeg, bPortal: Boolean", "TBuscaWeb"},
    {"Web_Consulta", "BuscaBiblioteca", "—", "String"},
    {"Web_Consulta", "CancelaReserva", "iReserva: Integer", "String"},
    {"Web_Consulta", "ConfigGlobais", "iBiblioteca: Integer", "TConfigGlobais"},
    {"Web_Consulta", "DadosPerArtigo", "iNumero: Integer", "TDadosPerArtigo"},
    {"Web_Consulta", "DadosDSI", "iUsuario: Integer", "String"},
    {"Web_Consulta", "DadosOpcionais", "iUsuario: Integer, iCodigo: Integer, sAno: String, sVolume: String, sNumero: String, iSuporte: Integer, iBiblioteca: Integer", "String"},
    {"Web_Consulta", "DadosSerieCurso", "iCurso: Integer", "String"},
    {"Web_Consulta", "DadosSugestao", "iObra: Integer", "String"},
    {"Web_Consulta", "DadosTabela", "Tabela: roTabelas", "String"},
    {"Web_Consulta", "DescricaoCmpOpc", "—", "String"},
    {"Web_Consulta", "DescricaoTabOpc", "—", "String"},
    {"Web_Consulta", "DetalheSugestao", "iSugestao: Integer", "String"},
    {"Web_Consulta", "EmailUsuario", "iUsuario: Integer", "String"},
    {"Web_Consulta", "EnviaSelecaoPorEmail", "sEmail: String, sCodSelecao: String, iTipo: Integer, iBiblioteca: Integer", "Boolean"},
    {"Web_Consulta", "ExcluiDSI", "iDSI: Integer", "—"},
    {"Web_Consulta", "HistoricoReservas", "iUsuario: Integer", "String"},
    {"Web_Consulta", "HistoricoSugestoes", "iUsuario: Integer", "String"},
    {"Web_Consulta", "IncluiDSI", "iUsuario: Integer, sEmail: String, sAssuntos: String, sAutores: String, iTipoMat: Integer", "—"},
    {"Web_Consulta", "IncluiReserva", "iObra: Integer, iUsuario: Integer, sAno: String, sVolume: String, sNumero: String, iSuporte: Integer, iBiblioteca: Integer", "String"},
    {"Web_Consulta", "IncluiSolicConsulta", "iTipo: Integer, iUsuario: Integer, sNome: String, sMesa: String, sSolicitacao: String", "TMensagem"},
    {"Web_Consulta", "IncluiSugestao", "iUsuario: Integer, sEmail: String, Parametros: TSugestao", "TMensagem"},
    {"Web_Consulta", "LembraSenha", "sCodIdentificacao: String", "TMensagem"},
    {"Web_Consulta", "MensagensUsuario", "iUsuario: Integer", "String"},
    {"Web_Consulta", "Midia", "iTipo: Integer, iCodigo: Integer, Out sArquivo: String", "Binary"},
    {"Web_Consulta", "MidiaArquivo", "iTipo: Integer, iCodigo: Integer", "String"},
    {"Web_Consulta", "MidiaLiberada", "iTipo: Integer, iCodigo: Integer, iUsuario: Integer", "Boolean"},
    {"Web_Consulta", "GetMidia", "iTipo: Integer, iCodigo: Integer", "Binary"},
    {"Web_Consulta", "MontaArtigo", "iArtigo: Integer", "String"},
    {"Web_Consulta", "MontaAutoridadesMarc", "iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaAutoridadesMarcTags", "iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaCircPaginas", "iUsuario: Integer", "String"},
    {"Web_Consulta", "MontaCirculacoes", "iUsuario: Integer, bPaginacao: Boolean", "String"},
    {"Web_Consulta", "MontaCirculacoesPag", "sCodigos: String", "String"},
    {"Web_Consulta", "MontaExemplar", "iCodigo: Integer, iTipo: Integer, iArtigo: Integer, iBib: Integer, sAnoAtual: String", "String"},
    {"Web_Consulta", "MontaFichas", "sPagina: String, bPortal: Boolean", "String"},
    {"Web_Consulta", "MontaFichasAutoridade", "sPagina: String", "String"},
    {"Web_Consulta", "MontaFichaMarc", "iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaFichaMarcTags", "iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaFichaZefirA", "iCodigo: Integer, iTipo: Integer", "String"},
    {"Web_Consulta", "MontaISO2709", "iObra: Integer", "String"},
    {"Web_Consulta", "MontaMidias", "iTipo: Integer, iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaRefBib", "iTipo: Integer, iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaTexto", "iTexto: Integer, iCodigo: Integer", "String"},
    {"Web_Consulta", "MontaThesaurusTree", "iTipo: Integer, iCodigo: Integer", "String"},
    {"Web_Consulta", "PodeReservar", "iObra: Integer, iUsuario: Integer", "TPodeReservar"},
    {"Web_Consulta", "RenovaEmprestimo", "sCirculacao: String", "String"},
    {"Web_Consulta", "RetornaTitulo", "iTipo: Integer, iCodigo: Integer", "String"},
    {"Web_Consulta", "SolicConsulta", "—", "TSolicConsulta"},
    {"Web_Consulta", "TamanhoSenha", "iUsuario: Integer", "Integer"},
    {"Web_Consulta", "TitulosArtigos", "iNumero: Integer", "String"},
    {"Web_Consulta", "ValidaCodigoZefira", "iCodigo: Integer", "Integer"},
    {"Web_Consulta", "ValidaLogin", "sIdentificacao: String", "TUsuario"},
    {"Web_Consulta", "ValidaSenha", "iUsuario: Integer, sSenha: String", "TMensagem"},
    {"Web_Consulta", "ValidaUsuario", "sIdentificacao: String, sSenha: String", "TUsuario"},
    {"Web_Consulta", "VerificaEmail", "iUsuario: Integer", "Integer"},

    // Integracao_Norda (10 operations)
    {"Integracao_Norda", "Usuario_Incluir", "sNome: String, sTipo: String, sCodigo: String, sMatricula: String, sLogin: String, iTipo_Chave: Integer, iCod_Norda: Integer, dData_Nasc: DateTime, sTipo_Id: String, sNum_Id: String, sSexo: String, sSenha: String, iInativo: Integer, iBiblioteca: Integer, dValidade: DateTime, End_Residencial: TEndereco, sEmpresa: String, End_Comercial: TEndereco, sOpc_Cmp_1: String, sOpc_Cmp_2: String, sOpc_Cmp_3: String, sOpc_Cmp_4: String, sOpc_Cmp_5: String, sOpc_Tab_1: String, sOpc_Tab_2: String, sOpc_Tab_3: String, sOpc_Tab_4: String, sCurso: String, sTurma: String, sSerie: String, sPeriodo: String, dBloqueio: DateTime, sMot_Bloqueio: String, sFoto: String", "Integer"},
    {"Integracao_Norda", "Usuario_Alterar", "sNome: String, sTipo: String, sCodigo: String, sMatricula: String, sLogin: String, iTipo_Chave: Integer, iCod_Norda: Integer, dData_Nasc: DateTime, sTipo_Id: String, sNum_Id: String, sSexo: String, sSenha: String, iInativo: Integer, iBiblioteca: Integer, dValidade: DateTime, End_Residencial: TEndereco, sEmpresa: String, End_Comercial: TEndereco, sOpc_Cmp_1: String, sOpc_Cmp_2: String, sOpc_Cmp_3: String, sOpc_Cmp_4: String, sOpc_Cmp_5: String, sOpc_Tab_1: String, sOpc_Tab_2: String, sOpc_Tab_3: String, sOpc_Tab_4: String, sCurso: String, sTurma: String, sSerie: String, sPeriodo: String, dBloqueio: DateTime, sMot_Bloqueio: String, sFoto: String", "Integer"},
    {"Integracao_Norda", "Usuario_Alterar_Chave", "iTipo_Chave: Integer, sChave_Antiga: String, sChave_Nova: String", "Integer"},
    {"Integracao_Norda", "Usuario_Excluir", "iTipo_Chave: Integer, sChave: String", "Integer"},
    {"Integracao_Norda", "Usuario_Bloquear", "iTipo_Chave: Integer, sChave: String, dBloqueio: DateTime, sMotivo: String", "Integer"},
    {"Integracao_Norda", "Usuario_Nada_Consta", "iTipo_Chave: Integer, sChave: String", "Integer"},
    {"Integracao_Norda", "Usuario_Desbloquear", "iTipo_Chave: Integer, sChave: String", "Integer"},
    {"Integracao_Norda", "Usuario_Validade", "iTipo_Chave: Integer, sChave: String, dVcto: DateTime", "Integer"},
    {"Integracao_Norda", "Usuario_Senha", "iTipo_Chave: Integer, sChave: String, sSenha: String", "Integer"},
    {"Integracao_Norda", "Busca_Bibliotecas", "—", "roBiblioteca"},

    // OAI (2 operations)
    {"OAI", "CONFERE_BIB", "sBibDigital: String", "TMensagem"},
    {"OAI", "OAI_PMH", "sBibDigital: String, sVerb: String, sParam: String", "String"},
};

// The dataset services (ServSQL, DBServ, ControleEN) also answer the
// platform's dataset-service operations against their schema.
constexpr Linha kOperacoesDataset[] = {
    {"", "GetSchemaAsXML", "—", "String"},
    {"", "GetDatasetSchema", "aDatasetName: String", "Binary"},
    {"", "GetDatasetData", "aDatasetName: String, aIncludeSchema: Boolean, aMaxRecords: Integer", "Binary"},
    {"", "UpdateData", "aDelta: Binary", "Binary"},
    {"", "ExecuteSQLCommand", "aSQLText: String", "Integer"},
};
// Each of these three services receives every row of kOperacoesDataset. The five rows here times
// three services add 15 definitions on top of the main table.
constexpr const char* kServicosDataset[] = {"ServSQL", "DBServ", "ControleEN"};
// clang-format on

void DefineTipos(Catalogo& c) {
// The list macro from tipos.h expands this once per enumeration. The first argument becomes the
// type name, and #__VA_ARGS__ turns the whole value list, commas included, into one string. For
// example, an entry (Cor, Azul, Verde) becomes c.DefineEnumeracao("Cor", "Azul, Verde").
// Whitespace between tokens collapses to a single space when stringized, so the string follows the
// spacing written in tipos.h.
#define KALMORO_ENUMERACAO(nome, ...) c.DefineEnumeracao(#nome, #__VA_ARGS__);
  // DefineTipos runs three passes: enumerations first, then structures, then arrays, each in the
  // order its list macro gives. The structure pass builds its field string by visiting a
  // default-constructed servlib::T. Every callback appends "nome: tipo", with ", " before every
  // field but the first, so fields (a, Integer) and (b, String) yield "a: Integer, b: String".
  // That is the same format the parameter strings of kOperacoes use.
  KALMORO_SERVLIB_ENUMERACOES(KALMORO_ENUMERACAO)
#undef KALMORO_ENUMERACAO

#define KALMORO_ESTRUTURA(T)                                                    \
  {                                                                             \
    std::string campos;                                                         \
    servlib::T{}.Visita([&](const char* nome, const char* tipo, const auto&) {  \
      if (!campos.empty()) campos += ", ";                                      \
      campos = campos + nome + ": " + tipo;                                     \
    });                                                                         \
    c.DefineEstrutura(#T, campos);                                              \
  }
  KALMORO_SERVLIB_ESTRUTURAS(KALMORO_ESTRUTURA)
#undef KALMORO_ESTRUTURA

#define KALMORO_ARRANJO(nome, elemento) c.DefineArranjo(#nome, #elemento);
  KALMORO_SERVLIB_ARRANJOS(KALMORO_ARRANJO)
#undef KALMORO_ARRANJO
}

}  // namespace

// Returns the single catalogue for the whole process and builds it on the first call.
// RegistraOperacao and RegistraFabrica resolve names against it, and the registry keys its maps by
// the addresses of the entries found here. The const reference it returns is the only way out, so
// no further Define call can be made once the build has finished.
const Catalogo& ServLib() {
  // The static local runs this lambda exactly once. The language makes concurrent first callers
  // wait until it returns, so every caller sees the fully built catalogue.
  static const Catalogo* catalogo = [] {
    // The catalogue is allocated on the heap and never freed, so the reference returned below
    // stays valid during static destruction, even for objects destroyed after this function's
    // statics.
    auto* c = new Catalogo();
    // Types are declared before any operation is defined, so every named type a parameter or
    // result string mentions has already been given to the catalogue when DefineOperacao sees it.
    DefineTipos(*c);
    // Defines the table rows one by one, in the order written, passing the four strings unchanged.
    for (const Linha& l : kOperacoes) c->DefineOperacao(l.servico, l.operacao, l.parametros, l.resultado);
    // Runs after the main table, so in each of the three dataset services these operations are
    // defined after the service's own. For example, DBServ ends with 23 definitions: its 18 rows
    // followed by these 5. ServSQL ends with 12 and ControleEN with 13.
    for (const char* servico : kServicosDataset) {
      // The service comes from the outer loop rather than from l.servico, which lets one set of
      // rows serve all three services.
      for (const Linha& l : kOperacoesDataset) c->DefineOperacao(servico, l.operacao, l.parametros, l.resultado);
    }
    return c;
  }();
  // Every call after the first only reads the pointer and takes no lock of its own.
  return *catalogo;
}

}  // namespace kalmoro::services
