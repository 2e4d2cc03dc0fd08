-- The library database of Kalmoro: tables, indexes, starting rows and the
-- stored routines, for both engines. kalmoro-admin and the tests apply it
-- (src/data/schema.cpp); it is compiled into the program.
--
-- Written once for both engines with a few markers that the loader replaces:
--   {KEY}      an integer key the database numbers (SQLite: INTEGER PRIMARY
--              KEY; PostgreSQL: an identity column)
--   {NOCASE}   SQLite: COLLATE NOCASE (lets LIKE 'ABC%' use the index); nothing on PostgreSQL
--   {PREFIXO}  PostgreSQL: varchar_pattern_ops (the same for PostgreSQL); nothing on SQLite
-- Lines between "-- @pg" and "-- @end" are for PostgreSQL only, between
-- "-- @sqlite" and "-- @end" for SQLite only.
--
-- Names are written unquoted: PostgreSQL folds them to lower case, so SQL
-- text in any letter case finds them on both engines. Temporary result tables
-- of searches ("TmpDic_...") are not here: the search creates and drops them.
-- Later features add their tables to this file.

CREATE TABLE cfgbib (
  Codigo INTEGER NOT NULL PRIMARY KEY,
  Res_Exs_Disp INTEGER,
  RES_PER INTEGER,
  Res_Bib_Dif_Usu INTEGER,
  Res_Bib_Indica INTEGER,
  Etiq_Cod_Barras INTEGER,
  Cmp_Pad_Bairro INTEGER,
  Cmp_Pad_Cidade INTEGER,
  Cmp_Pad_Colecao INTEGER,
  Cmp_Pad_Editora INTEGER,
  Cmp_Pad_Idioma INTEGER,
  Cmp_Pad_Local INTEGER,
  Cmp_Pad_Midia INTEGER,
  Cmp_Pad_Moeda INTEGER,
  Cmp_Pad_Tipo INTEGER,
  Marc_Formato_Imp INTEGER,
  Marc_Confirma_Imp INTEGER,
  Indexacao INTEGER,
  Ger_Tipo_Tombo INTEGER,
  DSI_Tipo_Envio INTEGER,
  Acad_Usa INTEGER,
  MBIB_INC_EX_OUTRA_BIB INTEGER,
  Rel_Pont_Ref_Bib INTEGER,
  Ger_Sug_Prox_Usu INTEGER,
  Ger_Exibe_DtDev_Terminal INTEGER,
  GER_bloqueia_Terminal INTEGER,
  Exibe_Todos_Termos INTEGER,
  Exibe_Autor_Ent_Princ INTEGER,
  USA_RM_EMPRESTIMO INTEGER,
  USA_RM_TERMINAL INTEGER,
  TipoEmp_Default INTEGER,
  TipoEmp_Circula INTEGER,
  Tipo_Inventario INTEGER,
  Tipo_Consulta_Local INTEGER,
  Tombo_Igual_CodBarras INTEGER,
  NIVEL_MIN_ESTOQUE INTEGER,
  ALERTA_ESTOQUE_BAIXO INTEGER,
  LY_HABILITA INTEGER,
  BIB_CLASS_EX INTEGER,
  GER_PROX_EX_OBRA INTEGER,
  HAB_Cat_Autoridades INTEGER,
  Link_Autoridades INTEGER,
  FICHA_EXIBE_DATA_CAD INTEGER,
  HAB_URL_DETALHE INTEGER,
  Bloq_Sug_Aquis INTEGER,
  Bloqueio_Sug_Aquis INTEGER,
  AQ_SITUACAO_WEB INTEGER,
  Ger_Checkup_Res INTEGER,
  Marc_Classif_Tag VARCHAR(3),
  Marc_Classif_Subcampo VARCHAR(1),
  DTA_Num_Serie VARCHAR(30),
  GER_VERSAO VARCHAR(30),
  URL_WEB VARCHAR(252)
);
CREATE TABLE CfgBib_Web (
  Codigo INTEGER NOT NULL PRIMARY KEY,
  NUM_RESULTADOS INTEGER,
  HAB_SERVICOS INTEGER,
  HAB_Cat_Autoridades INTEGER,
  Link_Autoridades INTEGER,
  HAB_URL_DETALHE INTEGER,
  Solic_Impressao INTEGER,
  TIPO_CON INTEGER,
  SALVA_LOGS INTEGER,
  Solic_Cons INTEGER,
  Solic_Cons_Itens INTEGER,
  FICHA_EXIBE_CHAMADA INTEGER,
  FICHA_EXIBE_DATA_CAD INTEGER,
  FICHA_EXIBE_ANO INTEGER,
  TIPO_TERMINAL INTEGER,
  RES_PER INTEGER,
  URL_WEB VARCHAR(252),
  Solic_Cons_Msg TEXT
);
CREATE TABLE Bibliotecas (
  Codigo INTEGER NOT NULL PRIMARY KEY,
  Ativo INTEGER,
  Zefira INTEGER,
  Cidade INTEGER,
  San_Devedores INTEGER,
  ED_Domingos INTEGER,
  ED_Sabados INTEGER,
  ED_Msg_Pgto INTEGER,
  San_Tem_Multa INTEGER,
  San_Tem_Bloqueio INTEGER,
  San_Carencia INTEGER,
  San_Multa_Dias INTEGER,
  San_Bloq_Dias INTEGER,
  ED_Rec_Empr INTEGER,
  ED_Rec_Tipo INTEGER,
  ED_Rec_2Vias INTEGER,
  ED_Rec_Formato INTEGER,
  ED_Rec_Dev INTEGER,
  Res_Rec INTEGER,
  Res_Rec_Tipo INTEGER,
  RES_LEMBRETE_DEV INTEGER,
  RES_EMAIL INTEGER,
  Ser_Rec_Tipo INTEGER,
  Nada_Consta_Rec_Tipo INTEGER,
  Etiq_Ex_Modelo INTEGER,
  Etiq_Ex_Cod_Barra INTEGER,
  Etiq_Ex_Classific INTEGER,
  Etiq_Ex_titulo INTEGER,
  Etiq_Ex_Tombo INTEGER,
  Etiq_Ex_Sequencia INTEGER,
  Etiq_Ex_PHA INTEGER,
  Etiq_Ex_Edicao INTEGER,
  Etiq_Ex_Volume INTEGER,
  Email_Autentica INTEGER,
  EMAIL_CFG_AQUISICOES INTEGER,
  Email_Autentica_Aq INTEGER,
  Estabelecimento INTEGER,
  GER_Check_Usu INTEGER,
  Ger_Nt_Ficha INTEGER,
  Ger_Nt_Bus_Gerais INTEGER,
  Ger_Nt_Bus_Bib INTEGER,
  Ger_Nt_Bus_Cont INTEGER,
  Ger_Nt_Bus_Locais INTEGER,
  Usa_Senha_Emp INTEGER,
  Devolve_Dia_Util INTEGER,
  Sabado_Dia_Util INTEGER,
  Exclui_Reserva_Terminal INTEGER,
  Res_Email_Terminal INTEGER,
  NDIV_Def INTEGER,
  NDIV_Material INTEGER,
  NDIV_Motivo INTEGER,
  TC_Solic_Cons INTEGER,
  TC_Solic_Cons_Itens INTEGER,
  TC_RB_Email INTEGER,
  TC_RB_Imp INTEGER,
  TC_RB_Salvar INTEGER,
  BUSCA_DEFAULT INTEGER,
  Hora_Msg INTEGER,
  USU_SENHA_SEGURANCA INTEGER,
  USU_SENHA_TAM INTEGER,
  USU_SENHA_TAM_MAX INTEGER,
  USU_SENHA_DIAS INTEGER,
  USU_SENHA_REUTILIZA INTEGER,
  USU_SENHA_TENTATIVAS INTEGER,
  USU_SENHA_LOGIN INTEGER,
  USU_SENHA_NUMERICA INTEGER,
  HORA_CONFIG_EMP INTEGER,
  REC_EMP_CHAVE INTEGER,
  REC_CHAVE_TIPO INTEGER,
  EMP_EX_IDENTICO INTEGER,
  LIMITA_EMP_HORA INTEGER,
  EMAIL_EMPR INTEGER,
  EMAIL_REN INTEGER,
  EMAIL_DEV INTEGER,
  EMAIL_EMPR_AUTOATEND INTEGER,
  EMAIL_REN_AUTOATEND INTEGER,
  EMAIL_DEV_AUTOATEND INTEGER,
  ED_REC_EMPR_AUTOATEND INTEGER,
  ED_REC_DEV_AUTOATEND INTEGER,
  BIO_HABILITA_BIONEO INTEGER,
  CHAVES_HISTORICO INTEGER,
  LISTAS_RECIBO INTEGER,
  AV_DEV_DIAS INTEGER,
  AV_DEV_ENVIA INTEGER,
  AV_DEV_USA INTEGER,
  Ren_Permite INTEGER,
  Nome VARCHAR(100),
  Dta_Nome VARCHAR(100),
  Descricao VARCHAR(100),
  ED_Rec_Msg TEXT,
  Etiq_Usu TEXT,
  Etiq_Ex TEXT,
  Email TEXT,
  Email_Retorno TEXT,
  Email_Host TEXT,
  Email_User_Id TEXT,
  Email_Password TEXT,
  Email_Aq TEXT,
  Email_Retorno_Aq TEXT,
  Email_Host_Aq TEXT,
  Email_User_Id_Aq TEXT,
  Email_Password_Aq TEXT,
  Email_Bib TEXT,
  TC_Solic_Cons_Msg TEXT,
  TC_RB_Imp_Msg TEXT,
  BIO_SERVERNEO TEXT,
  BIO_PORTANEO TEXT,
  Res_Email_Msg TEXT,
  AV_DEV_MSG TEXT,
  Multa1_Hora DOUBLE PRECISION,
  Multa2_Hora DOUBLE PRECISION,
  Multa3_Hora DOUBLE PRECISION,
  MAX_HORA_EMP_HORA TIMESTAMP,
  AV_DEV_DATA TIMESTAMP,
  AV_DEV_HORA VARCHAR(8)
);
CREATE TABLE cidades (
  Codigo {KEY},
  Descricao VARCHAR(100),
  UF VARCHAR(2)
);
CREATE TABLE proxcod (
  Codigo INTEGER,
  Obras INTEGER,
  Autoridades INTEGER,
  Exemplar INTEGER,
  Outrusu INTEGER,
  Reserva INTEGER,
  Circula INTEGER,
  Artigos INTEGER,
  Numeros INTEGER,
  Editoras INTEGER,
  Pub_Com INTEGER,
  Filas INTEGER,
  protocolo INTEGER,
  Acesso INTEGER
);
CREATE TABLE ib_servidor (
  Codigo INTEGER NOT NULL PRIMARY KEY,
  Descricao VARCHAR(252),
  Titular INTEGER,
  Acesso INTEGER,
  Conv_Pesq INTEGER,
  Conv_Imp INTEGER,
  Conv_Emp INTEGER,
  emp_local INTEGER,
  emp_entrega INTEGER,
  indisponivel INTEGER,
  Biblioteca INTEGER,
  Endereco VARCHAR(100),
  Porta VARCHAR(10),
  email VARCHAR(200)
);
CREATE TABLE Z_Servidor (
  Codigo INTEGER NOT NULL PRIMARY KEY,
  Descricao VARCHAR(252),
  Endereco VARCHAR(100),
  Porta VARCHAR(10),
  DB VARCHAR(20),
  Usa_Gerente INTEGER,
  Usa_Terminal INTEGER,
  Usuario VARCHAR(20),
  Senha VARCHAR(20)
);
CREATE TABLE Obras (
  Codigo {KEY},
  Titulo VARCHAR(252),
  Tipo INTEGER,
  ISBN VARCHAR(60),
  Editora INTEGER,
  Classificacao VARCHAR(252),
  Prazo INTEGER,
  Abstract TEXT,
  Idioma INTEGER,
  Colecao INTEGER,
  PHA VARCHAR(252),
  Subtitulo VARCHAR(252),
  Midia INTEGER,
  Paginas VARCHAR(60),
  Ilustrado INTEGER,
  Tamanho VARCHAR(30),
  Notas TEXT,
  LocalPub INTEGER,
  Norma INTEGER,
  DSI_Envio INTEGER,
  Opc_Cmp1 VARCHAR(100),
  Opc_Cmp2 VARCHAR(100),
  Opc_Cmp3 VARCHAR(100),
  Opc_Cmp4 VARCHAR(100),
  Opc_Cmp6 INTEGER,
  Opc_Cmp7 INTEGER,
  Serie_Vol VARCHAR(10),
  Nacional INTEGER,
  Periodicidade INTEGER,
  Area INTEGER,
  CodNum INTEGER,
  Opc_Cmp5 INTEGER,
  CCN VARCHAR(30),
  CCN_Situacao INTEGER,
  CCN_Situacao_Pub INTEGER,
  Ano_Inicio VARCHAR(4),
  Ano_Termino VARCHAR(4),
  Pais INTEGER,
  CCN_Tipo_Pub VARCHAR(30),
  CCN_Qualificado VARCHAR(30),
  CCN_Secao_Des VARCHAR(30),
  CCN_Secao_Tit VARCHAR(30),
  CCN_Colecao INTEGER,
  CCN_Forma INTEGER,
  Ent_Princ INTEGER,
  classif_comp VARCHAR(20),
  bibliodata VARCHAR(20),
  SubSerie INTEGER,
  Subserie_Vol VARCHAR(20),
  Edicao VARCHAR(30),
  Edicao_Comp VARCHAR(30),
  Det_Fisicos VARCHAR(252),
  Tit_Outros TEXT,
  Classif_Outras VARCHAR(252),
  Secao INTEGER,
  Respons TEXT,
  Meio_Fisico INTEGER,
  Externo INTEGER,
  Sigiloso INTEGER,
  Projeto INTEGER,
  Data_Cadastro TIMESTAMP,
  Data_Assinatura TIMESTAMP,
  Sigiloso_Data TIMESTAMP,
  SIGILOSO_MOTIVO VARCHAR(252),
  Thesaurus VARCHAR(252),
  Notas_Alerta VARCHAR(50)
);
CREATE TABLE marc_obra (
  Obra INTEGER NOT NULL PRIMARY KEY,
  Marc TEXT
);
CREATE TABLE Marc_Aut (
  Autoridade INTEGER NOT NULL PRIMARY KEY,
  Marc TEXT
);
CREATE TABLE Exemplar (
  CodEx {KEY},
  Codigo VARCHAR(15),
  Obra INTEGER,
  Numero_Int INTEGER,
  Reservado INTEGER,
  Localizacao INTEGER,
  Emprestavel INTEGER,
  Retido INTEGER,
  Biblioteca INTEGER,
  BibAtual INTEGER,
  Suporte INTEGER,
  Projeto INTEGER,
  CodNum INTEGER,
  PeriodoCirc INTEGER,
  Tipo INTEGER,
  DentroBib INTEGER,
  Sequencia INTEGER,
  Ano_Ord INTEGER,
  Volume_Ord INTEGER,
  Numero_Ord INTEGER,
  Fasciculo_Ord INTEGER,
  Leg INTEGER,
  Sinonimo INTEGER,
  Ex_cmp1 INTEGER,
  Ex_tab1 INTEGER,
  Numero VARCHAR(252),
  Ano VARCHAR(252),
  Volume VARCHAR(252),
  Fasciculo VARCHAR(252),
  Tombo VARCHAR(252),
  Data_Aquisicao TIMESTAMP,
  Valor DOUBLE PRECISION
);
CREATE INDEX exemplar_obra ON Exemplar (Obra);
CREATE INDEX exemplar_codigo ON Exemplar (Codigo);
CREATE TABLE Local (
  Codigo {KEY},
  Descricao VARCHAR(252),
  Biblioteca INTEGER
);
CREATE TABLE Idiomas (
  Codigo {KEY},
  Descricao VARCHAR(252),
  Marc VARCHAR(3)
);
CREATE TABLE Normas (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Periodic (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Colecao (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE SubSerie (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Suporte (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Percirc (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Meio_Fisico (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Area (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Material (
  Codigo {KEY},
  Descricao VARCHAR(252)
);
CREATE TABLE Midias (
  Codigo {KEY},
  Descricao VARCHAR(30),
  Cmp1 VARCHAR(15),
  Cmp2 VARCHAR(15),
  Cmp3 VARCHAR(15),
  Cmp4 VARCHAR(15),
  Cmp5 VARCHAR(15),
  Cmp6 VARCHAR(15),
  Cmp7 VARCHAR(15),
  Usa_Cmp1 INTEGER,
  Usa_Cmp2 INTEGER,
  Usa_Cmp3 INTEGER,
  Usa_Cmp4 INTEGER,
  Usa_Cmp5 INTEGER,
  Usa_Cmp6 INTEGER,
  Usa_Cmp7 INTEGER,
  Tipo INTEGER,
  Ref_Bib VARCHAR(30)
);
CREATE TABLE Autoridades (
  Codigo {KEY},
  Descricao VARCHAR(252),
  Tipo INTEGER,
  Remissiva INTEGER,
  Autorizado INTEGER,
  Pai INTEGER,
  Raiz INTEGER,
  Desc_Princ VARCHAR(252),
  Cod_Ext VARCHAR(252),
  Data_Cadastro TIMESTAMP
);
CREATE INDEX autoridades_tipo ON Autoridades (Tipo, Descricao);
CREATE TABLE Aut_Ver (
  Autoridade INTEGER,
  Remissiva INTEGER,
  PRIMARY KEY (Autoridade, Remissiva)
);
CREATE INDEX aut_ver_remissiva ON Aut_Ver (Remissiva);
CREATE TABLE aut_obra (
  Obra INTEGER,
  Autoridade INTEGER,
  Tipo INTEGER,
  Sequencial INTEGER,
  Secundario INTEGER,
  Funcao INTEGER
);
CREATE INDEX aut_obra_obra ON aut_obra (Obra);
CREATE INDEX aut_obra_autoridade ON aut_obra (Autoridade);
CREATE TABLE Autobra (
  Obra INTEGER,
  Autoridade INTEGER,
  Tipo INTEGER,
  Sequencial INTEGER,
  Secundario INTEGER,
  Funcao INTEGER
);
CREATE INDEX autobra_obra ON Autobra (Obra);
CREATE TABLE Assobra (
  Obra INTEGER,
  Autoridade INTEGER,
  Sequencial INTEGER
);
CREATE INDEX assobra_obra ON Assobra (Obra);
CREATE INDEX assobra_autoridade ON Assobra (Autoridade);
CREATE TABLE Autores (
  Codigo {KEY},
  Descricao VARCHAR(252),
  Tipo INTEGER
);
CREATE TABLE Func_Autor (
  Codigo {KEY},
  Descricao VARCHAR(30),
  Abrev VARCHAR(30),
  Desc_Res VARCHAR(30),
  Resp INTEGER
);
CREATE TABLE artigos (
  Codigo {KEY},
  Numero INTEGER,
  DSI_Envio INTEGER,
  Titulo VARCHAR(252),
  Local VARCHAR(30),
  Data_Cadastro TIMESTAMP,
  Resumo TEXT,
  Thesaurus VARCHAR(252)
);
CREATE INDEX artigos_numero ON artigos (Numero);
CREATE TABLE Numeros (
  Codigo {KEY},
  Obra INTEGER,
  Ano VARCHAR(252),
  Volume VARCHAR(252),
  Numero VARCHAR(252),
  Fasciculo VARCHAR(252),
  Descricao VARCHAR(252)
);
CREATE INDEX numeros_obra ON Numeros (Obra);
CREATE TABLE aut_art (
  Artigo INTEGER,
  Autoridade INTEGER,
  Tipo INTEGER,
  Sequencial INTEGER
);
CREATE INDEX aut_art_artigo ON aut_art (Artigo);
CREATE TABLE Autart (
  Artigo INTEGER,
  Autoridade INTEGER,
  Tipo INTEGER,
  Sequencial INTEGER,
  Funcao INTEGER
);
CREATE INDEX autart_artigo ON Autart (Artigo);
CREATE TABLE Assart (
  Artigo INTEGER,
  Autoridade INTEGER,
  Sequencial INTEGER
);
CREATE INDEX assart_artigo ON Assart (Artigo);
CREATE TABLE th_art (
  Artigo INTEGER,
  Autoridade INTEGER,
  Sequencial INTEGER
);
CREATE INDEX th_art_artigo ON th_art (Artigo);
CREATE TABLE th_obra (
  Obra INTEGER,
  Autoridade INTEGER,
  Sequencial INTEGER
);
CREATE INDEX th_obra_obra ON th_obra (Obra);
CREATE TABLE Editoras (
  Codigo {KEY},
  Descricao VARCHAR(252),
  Remissiva INTEGER,
  Cidade INTEGER
);
CREATE TABLE Editoras_Ver (
  Editora INTEGER,
  Remissiva INTEGER,
  PRIMARY KEY (Editora, Remissiva)
);
CREATE TABLE Pub_Com (
  Codigo {KEY},
  Obra INTEGER,
  Titulo VARCHAR(252),
  Ent_Princ VARCHAR(252),
  Edicao VARCHAR(252),
  Imprenta VARCHAR(252),
  Desc_Fisica VARCHAR(252),
  Serie VARCHAR(252),
  Detalhes VARCHAR(252),
  Titulo_Unif VARCHAR(252),
  Nota TEXT
);
CREATE INDEX pub_com_obra ON Pub_Com (Obra);
CREATE TABLE Midias_Obras (
  Codigo {KEY},
  Obra INTEGER,
  Tipo INTEGER,
  Descricao VARCHAR(252),
  Path VARCHAR(1000),
  Publica INTEGER
);
CREATE INDEX midias_obras_obra ON Midias_Obras (Obra);
CREATE TABLE MIDIAS_ART (
  Codigo {KEY},
  Artigo INTEGER,
  Descricao VARCHAR(252),
  Link VARCHAR(1000)
);
CREATE TABLE dicionario (
  Codigo {KEY},
  Palavra VARCHAR(60) NOT NULL {NOCASE}
);
CREATE UNIQUE INDEX dicionario_palavra ON dicionario (Palavra{PREFIXO});
CREATE TABLE Dic_Obra (
  Dicionario INTEGER,
  Obra INTEGER,
  Artigo INTEGER,
  Titulo INTEGER,
  Assunto INTEGER,
  Autor INTEGER,
  Editora INTEGER,
  Serie INTEGER,
  ISBN INTEGER,
  Idioma INTEGER,
  Resumo INTEGER
);
-- A word's rows with their work and article straight from the index: a
-- search reads no table row unless it filters on a field flag, and the
-- indexing finds a word's link to a work at once.
CREATE INDEX dic_obra_dicionario ON Dic_Obra (Dicionario, Obra, Artigo);
CREATE INDEX dic_obra_obra ON Dic_Obra (Obra, Artigo);
-- Only the article rows: "Artigo is null" must never be read through it
-- (it would walk every row of the works).
CREATE INDEX dic_obra_artigo ON Dic_Obra (Artigo) WHERE Artigo IS NOT NULL;
CREATE TABLE stop_words (
  Descricao VARCHAR(60),
  PRIMARY KEY (Descricao)
);
CREATE TABLE Outrusu (
  Codigo {KEY},
  Nome VARCHAR(45),
  RM VARCHAR(30),
  CodUsu VARCHAR(30),
  Login VARCHAR(30),
  Num_Id VARCHAR(30),
  Senha VARCHAR(60),
  Email VARCHAR(200),
  Tipo INTEGER,
  TipoUsu INTEGER,
  Tipo_Id INTEGER,
  Inativo INTEGER,
  Estabelecimento INTEGER,
  Curso INTEGER,
  Turma INTEGER,
  Serie INTEGER,
  Empresa INTEGER,
  Biblioteca INTEGER,
  Pessoa_Lyceum INTEGER,
  Opc_Tab_1 INTEGER,
  Tipo_Fixo INTEGER,
  Integrado INTEGER,
  Bairro INTEGER,
  Cidade INTEGER,
  Validade TIMESTAMP,
  Bloqueio TIMESTAMP,
  Data_Cadastro TIMESTAMP,
  Data_Tipo_Fixo TIMESTAMP,
  Mot_Bloqueio VARCHAR(252),
  Endereco VARCHAR(252),
  Opc_Cmp_1 VARCHAR(252),
  Opc_Cmp_4 VARCHAR(252),
  CEP VARCHAR(30),
  Telefone VARCHAR(30)
);
CREATE INDEX outrusu_rm ON Outrusu (RM);
CREATE INDEX outrusu_codusu ON Outrusu (CodUsu);
CREATE INDEX outrusu_login ON Outrusu (Login);
CREATE TABLE Circula (
  Numero {KEY},
  Exemplar INTEGER,
  Usuario INTEGER,
  Obra INTEGER,
  Artigo INTEGER,
  Biblioteca INTEGER,
  Tipo_Emp INTEGER,
  Visivel INTEGER,
  Renovacao INTEGER,
  Circula_Bib INTEGER,
  AV_DEV INTEGER,
  DentroBib INTEGER,
  DataSai TIMESTAMP,
  DataEntr TIMESTAMP,
  DataDev TIMESTAMP,
  DataPrev TIMESTAMP,
  Hora_Emp VARCHAR(8),
  Hora_Prev VARCHAR(8),
  Hora_Dev VARCHAR(8)
);
CREATE INDEX circula_usuario ON Circula (Usuario, DataDev);
CREATE INDEX circula_exemplar ON Circula (Exemplar, DataDev);
CREATE INDEX circula_obra ON Circula (Obra);
CREATE TABLE Reserva (
  Codigo INTEGER NOT NULL PRIMARY KEY,
  Obra INTEGER,
  Usuario INTEGER,
  Suporte INTEGER,
  Biblioteca INTEGER,
  Solicitacao INTEGER,
  Exemplar INTEGER,
  Artigo INTEGER,
  DataReserva TIMESTAMP,
  VctoReserva TIMESTAMP,
  Ano VARCHAR(60),
  Volume VARCHAR(60),
  Numero VARCHAR(60)
);
CREATE INDEX reserva_obra ON Reserva (Obra);
CREATE INDEX reserva_usuario ON Reserva (Usuario);
CREATE TABLE Reserva_Exc (
  Codigo INTEGER,
  Obra INTEGER,
  Usuario INTEGER,
  Suporte INTEGER,
  Biblioteca INTEGER,
  Solicitacao INTEGER,
  Exemplar INTEGER,
  Artigo INTEGER,
  DataReserva TIMESTAMP,
  VctoReserva TIMESTAMP,
  Ano VARCHAR(60),
  Volume VARCHAR(60),
  Numero VARCHAR(60),
  DataExclusao TIMESTAMP,
  Motivo INTEGER
);
CREATE TABLE Filas (
  Codigo {KEY},
  Nome VARCHAR(100),
  Usuario INTEGER,
  Tipo_Lista INTEGER,
  Mesa VARCHAR(100),
  Data TIMESTAMP
);
CREATE TABLE Filas_Obras (
  Fila INTEGER,
  Obra INTEGER,
  Artigo INTEGER,
  Exemplar INTEGER
);
CREATE INDEX filas_obras_fila ON Filas_Obras (Fila);
CREATE TABLE Acesso (
  Codigo {KEY},
  Data TIMESTAMP,
  Tipo INTEGER,
  Result INTEGER,
  Termos TEXT
);

-- Starting rows: the one row of each configuration table and of the counters.
INSERT INTO cfgbib (Codigo, USA_RM_EMPRESTIMO, USA_RM_TERMINAL, Indexacao) VALUES (1, 0, 0, 1);
INSERT INTO CfgBib_Web (Codigo, NUM_RESULTADOS, SALVA_LOGS) VALUES (1, 20, 0);
INSERT INTO proxcod (Codigo, Obras, Autoridades, Exemplar, Outrusu, Reserva, Circula, Artigos, Numeros, Editoras, Pub_Com, Filas, protocolo, Acesso)
  VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- @pg
-- The accent folding of the catalogue (RemoveAcentos in the server): upper
-- case, then the Portuguese accents folded; the lower-case letters are
-- listed too so that the result does not depend on the cluster's locale.
CREATE OR REPLACE FUNCTION remove_acentos(texto text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT translate(upper(texto), 'ÀÁÂÃÇÈÉÊÌÍÒÓÔÕÚÜàáâãçèéêìíòóôõúüäåæëîïðñöøùûýþÿ', 'AAAACEEEIIOOOOUUAAAACEEEIIOOOOUUÄÅÆËÎÏÐÑÖØÙÛÝÞŸ') $$;

-- The words of a comma text: words joined by commas, a word holding a blank
-- or a control character in double quotes (inner quotes doubled).
CREATE OR REPLACE FUNCTION kalmoro_palavras(lista text) RETURNS SETOF text
  LANGUAGE sql IMMUTABLE
  AS $$
    SELECT CASE WHEN m[1] IS NOT NULL THEN replace(m[1], '""', '"') ELSE m[2] END
      FROM regexp_matches(coalesce(lista, ''), '"((?:[^"]|"")*)"|([^,]+)', 'g') AS m
  $$;

-- Files the words of the nine lists (kinds 1 to 9) under a work (and
-- article; 0 = the work itself): one dicionario row per word, one Dic_Obra
-- row per word, record and kind, with the kind's flag set (kind 1: none).
-- Calls for the same work wait for each other (two at once would both find a
-- link missing and both add it), and new words go in as one sorted statement,
-- so that two calls filing the same new words never wait for each other in
-- opposite orders (a deadlock would fail one of them).
CREATE OR REPLACE FUNCTION inclui_dic(p_obra integer, l1 text, l2 text, l3 text, l4 text, l5 text,
                                      l6 text, l7 text, l8 text, l9 text, p_artigo integer)
  RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  listas text[] := ARRAY[l1, l2, l3, l4, l5, l6, l7, l8, l9];
  art integer := nullif(p_artigo, 0);
BEGIN
  IF array_to_string(listas, '') = '' THEN
    RETURN;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('kalmoro_dic_obra'), p_obra);
  INSERT INTO dicionario (palavra)
    SELECT DISTINCT p FROM unnest(listas) AS l, kalmoro_palavras(l) AS p ORDER BY p
    ON CONFLICT (palavra) DO NOTHING;
  INSERT INTO dic_obra (dicionario, obra, artigo, titulo, assunto, autor, editora, serie, isbn, idioma, resumo)
    SELECT d.codigo, p_obra, art, (w.k = 2)::integer, (w.k = 3)::integer, (w.k = 4)::integer, (w.k = 5)::integer,
           (w.k = 6)::integer, (w.k = 7)::integer, (w.k = 8)::integer, (w.k = 9)::integer
      FROM (SELECT DISTINCT k, p FROM generate_subscripts(listas, 1) AS k, kalmoro_palavras(listas[k]) AS p) w
      JOIN dicionario d ON d.palavra = w.p
     WHERE NOT EXISTS (SELECT 1 FROM dic_obra x
                        WHERE x.dicionario = d.codigo AND x.obra = p_obra AND x.artigo IS NOT DISTINCT FROM art
                          AND x.titulo = (w.k = 2)::integer AND x.assunto = (w.k = 3)::integer
                          AND x.autor = (w.k = 4)::integer AND x.editora = (w.k = 5)::integer
                          AND x.serie = (w.k = 6)::integer AND x.isbn = (w.k = 7)::integer
                          AND x.idioma = (w.k = 8)::integer AND x.resumo = (w.k = 9)::integer);
END $$;

-- Withdraws the listed words of each kind from a work (and article); waits
-- for other calls on the same work, as inclui_dic does.
CREATE OR REPLACE FUNCTION exclui_palavras(p_obra integer, l1 text, l2 text, l3 text, l4 text, l5 text,
                                           l6 text, l7 text, l8 text, l9 text, p_artigo integer)
  RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  listas text[] := ARRAY[l1, l2, l3, l4, l5, l6, l7, l8, l9];
  art integer := nullif(p_artigo, 0);
  k integer;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('kalmoro_dic_obra'), p_obra);
  FOR k IN 1..9 LOOP
    CONTINUE WHEN coalesce(listas[k], '') = '';
    DELETE FROM dic_obra d USING dicionario w
     WHERE d.dicionario = w.codigo
       AND w.palavra IN (SELECT kalmoro_palavras(listas[k]))
       AND d.obra = p_obra
       AND (d.artigo = art OR (d.artigo IS NULL AND art IS NULL))
       AND d.titulo = (k = 2)::integer AND d.assunto = (k = 3)::integer AND d.autor = (k = 4)::integer AND d.editora = (k = 5)::integer AND d.serie = (k = 6)::integer AND d.isbn = (k = 7)::integer AND d.idioma = (k = 8)::integer AND d.resumo = (k = 9)::integer;
  END LOOP;
END $$;

-- The heading text of an authority. Callers pass the mode and the two
-- further values in either order and type, hence the four forms; the
-- heading is the authority's own description, or the description passed in
-- when the code names no authority.
CREATE OR REPLACE FUNCTION kalmoro_aut_desc(p_codigo integer, p_descricao text) RETURNS text
  LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT trim(descricao) FROM autoridades WHERE codigo = p_codigo), p_descricao, '')
  $$;
CREATE OR REPLACE FUNCTION fc_aut_desc(p_codigo integer, p_modo integer, p_descricao text, p_tipo text)
  RETURNS text LANGUAGE sql STABLE AS $$ SELECT kalmoro_aut_desc(p_codigo, p_descricao) $$;
CREATE OR REPLACE FUNCTION fc_aut_desc(p_codigo integer, p_modo integer, p_descricao text, p_tipo integer)
  RETURNS text LANGUAGE sql STABLE AS $$ SELECT kalmoro_aut_desc(p_codigo, p_descricao) $$;
CREATE OR REPLACE FUNCTION fc_aut_desc(p_codigo integer, p_modo text, p_descricao text, p_tipo integer)
  RETURNS text LANGUAGE sql STABLE AS $$ SELECT kalmoro_aut_desc(p_codigo, nullif(p_descricao, '')) $$;
CREATE OR REPLACE FUNCTION fc_aut_desc(p_codigo integer, p_modo text, p_descricao text, p_tipo text)
  RETURNS text LANGUAGE sql STABLE AS $$ SELECT kalmoro_aut_desc(p_codigo, p_descricao) $$;

-- Accent-insensitive searches on the catalogue's main texts.
CREATE INDEX obras_titulo_dobrado ON obras (remove_acentos(trim(titulo)) text_pattern_ops);
CREATE INDEX autoridades_dobrada ON autoridades (remove_acentos(trim(descricao)) text_pattern_ops);
-- @end
